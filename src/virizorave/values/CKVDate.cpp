#include "virizorave/values/CKVDate.h"

#include "virizorave/values/CKVDateDuration.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/values/KeltorNumberOperands.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace {

int32_t Wrap(int64_t n64) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n64))); }

}  // namespace

const CKeltorTypeData* CKVDate::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVDate> s_typeData("Date", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVDate::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 0, &Constructor, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVDate>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVDate>>();
  lvType->AddInterface<CKeltorArithmeticImpl<CKVDate>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVDate>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVDate>>();
  lvType->AddInterface<CKeltorStreamingImpl<CKVDate>>();
  if (!BindBuiltins(lvType.get())) {
    zt_LogCallFailed("BindBuiltins(lvType)");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVDate> CKVDate::Create(CKeltorPool* lpObjPool, const CDate& rObjDate) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK(rObjDate.IsValid())) return nullptr;
  KeltorPtr<CKVDate> lvDate = KV_NEW_POOL_VALUE(CKVDate, lpObjPool);
  if (lvDate) lvDate->m_objDate = rObjDate;
  return lvDate;
}

KeltorPtr<CKeltorValue> CKVDate::Constructor(CKeltorPool* lpObjPool, CKVType* lvType, const CKeltorArray& rArgs) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  CKVType* lvSelfType = nullptr;
  KeltorPtr<CKeltorValue> lvSelfConvertResult = KV_ConvertArg(lvType, lvSelfType);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_Verification, lvSelfConvertResult)) return lvSelfConvertResult;
  if (rArgs.GetSize() != 3) return keltor::DefaultConstructor(lpObjPool, lvSelfType, rArgs);
  int32_t nYear = 0, nMonth = 0, nDay = 0;
  KeltorPtr<CKeltorValue> lvArgsConvertResult = KV_ConvertArgs(rArgs, nYear, nMonth, nDay);
  if (KV_IS_LOGGED_FAILURE(g_LogSrc_Verification, lvArgsConvertResult)) return lvArgsConvertResult;
  CDate objDate;
  if (!CDate::CreateFromYearMonthDay(nYear, nMonth, nDay, &objDate)) {
    zt_LogCallFailed("CDate::CreateFromYearMonthDay(nYear, nMonth, nDay, &objDate)");
    return nullptr;
  }
  KeltorPtr<CKVDate> lvDate = Create(lpObjPool, objDate);
  if (!lvDate) zt_LogCreationFailed("lvDate");
  return lvDate;
}

CZTString CKVDate::ToDebugString() const {
  CZTString str;
  m_objDate.ConvertToString(&str);
  return StringPrintf("[%s %s]", GetTypeData()->GetName(), str.c_str());
}

namespace {

// Checks the receiving value of a date property; null when the caller is to answer lvFailure.
CKVDate* DatePropertySelf(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, KeltorPtr<CKeltorValue>& rlvFailure) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvSelf)) {
    rlvFailure = lpObjPool->GetNotImplemented();
    return nullptr;
  }
  CKVDate* lvDate = KeltorCast<CKVDate>(lvSelf);
  if (!lvDate) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Only valid on dates.");
    rlvFailure = lpObjPool->GetNotImplemented();
  }
  return lvDate;
}

template <typename FCall>
KeltorPtr<CKeltorValue> DateIntProperty(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, const char* szCall, FCall fnCall) {
  KeltorPtr<CKeltorValue> lvFailure;
  CKVDate* lvDate = DatePropertySelf(lpObjPool, lvSelf, lvFailure);
  if (!lvDate) return lvFailure;
  int32_t nPart = 0;
  if (!fnCall(lvDate->GetValue(), nPart)) {
    zt_LogCallFailed(szCall);
    return nullptr;
  }
  KeltorPtr<CKeltorValue> lvInt = keltor::MakeInt(lpObjPool, nPart);
  if (!lvInt) zt_LogCreationFailed("lvInt");
  return lvInt;
}

}  // namespace

KeltorPtr<CKeltorValue> CKVDate::CKVDate_GetBuiltinPropValueDay(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return DateIntProperty(lpObjPool, lvSelf, "rDate.GetYearMonthDay(0, 0, &nDay)",
                         [](const CDate& rDate, int32_t& nDay) { return rDate.GetYearMonthDay(nullptr, nullptr, &nDay); });
}
KeltorPtr<CKeltorValue> CKVDate::CKVDate_GetBuiltinPropValueMonth(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return DateIntProperty(lpObjPool, lvSelf, "rDate.GetYearMonthDay(0, &nMonth, 0)", [](const CDate& rDate, int32_t& nMonth) {
    return rDate.GetYearMonthDay(nullptr, &nMonth, nullptr);
  });
}
KeltorPtr<CKeltorValue> CKVDate::CKVDate_GetBuiltinPropValueYear(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  return DateIntProperty(lpObjPool, lvSelf, "rDate.GetYearMonthDay(&nYear, 0, 0)", [](const CDate& rDate, int32_t& nYear) {
    return rDate.GetYearMonthDay(&nYear, nullptr, nullptr);
  });
}

KeltorPtr<CKeltorValue> CKVDate::CKVDate_GetBuiltinPropValueMonthString(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  KeltorPtr<CKeltorValue> lvFailure;
  CKVDate* lvDate = DatePropertySelf(lpObjPool, lvSelf, lvFailure);
  if (!lvDate) return lvFailure;
  CZTString strMonth;
  if (!lvDate->GetValue().GetMonthAsString(&strMonth)) {
    zt_LogCallFailed("rDate.GetMonthAsString(&strMonth)");
    return nullptr;
  }
  KeltorPtr<CKVString> lvString = lpObjPool->GetString(strMonth.c_str());
  if (!lvString) zt_LogCreationFailed("lvString");
  return lvString;
}

KeltorPtr<CKeltorValue> CKVDate::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (lvType->GetObjTypeData() != CKVString::GetStaticTypeData()) return keltor::CountedNotImplemented(this);
  CZTString str;
  if (!m_objDate.ConvertToString(&str)) str.clear();
  return GetString(str.c_str());
}

KeltorPtr<CKeltorValue> CKVDate::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  return keltor::CountedNotImplemented(lvValue);
}

template <typename F>
CKeltorValue* CKVDate::Compare(CKeltorValue* lvOther, F fnCompare) {
  CKVDate* lvDate = KeltorCast<CKVDate>(lvOther);
  if (!lvDate) return GetNotImplementedValue();
  return GetBoolValue(fnCompare(m_objDate.GetDaysSince1400(), lvDate->m_objDate.GetDaysSince1400()));
}

CKeltorValue* CKVDate::EqualsImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a == b; });
}
CKeltorValue* CKVDate::NotEqualsImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a != b; });
}
CKeltorValue* CKVDate::LessThanImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a < b; });
}
CKeltorValue* CKVDate::LessThanOrEqualImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a <= b; });
}
CKeltorValue* CKVDate::GreaterThanImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a > b; });
}
CKeltorValue* CKVDate::GreaterThanOrEqualImpl(CKeltorValue* lvOther) {
  return Compare(lvOther, [](int32_t a, int32_t b) { return a >= b; });
}

KeltorPtr<CKeltorValue> CKVDate::PlusImpl(CKeltorValue* lvOther) {
  CKVDateDuration* lvDuration = KeltorCast<CKVDateDuration>(lvOther);
  if (!lvDuration) return keltor::CountedNotImplemented(this);
  return Create(GetPool(), CDate(Wrap(static_cast<int64_t>(m_objDate.GetDaysSince1400()) +
                                      lvDuration->GetValue().GetNumDays())));
}

KeltorPtr<CKeltorValue> CKVDate::ReflectedPlusImpl(CKeltorValue* lvOther) { return PlusImpl(lvOther); }

KeltorPtr<CKeltorValue> CKVDate::MinusImpl(CKeltorValue* lvOther) {
  const int64_t d = m_objDate.GetDaysSince1400();
  if (CKVDate* lvDate = KeltorCast<CKVDate>(lvOther))
    return CKVDateDuration::Create(GetPool(), CDateDuration(Wrap(d - lvDate->m_objDate.GetDaysSince1400())));
  if (CKVDateDuration* lvDuration = KeltorCast<CKVDateDuration>(lvOther))
    return Create(GetPool(), CDate(Wrap(d - lvDuration->GetValue().GetNumDays())));
  return keltor::CountedNotImplemented(this);
}

KeltorPtr<CKVString> CKVDate::ToValueStringImpl(const CParseContext& /*rContext*/) {
  CZTString strValue;
  if (!m_objDate.ConvertToString(&strValue)) {
    LogCheck("Call %s failed in %s", "GetValue().ConvertToString(&strValue)");
    return nullptr;
  }
  return GetString(strValue.c_str());
}

KeltorPtr<CKeltorValue> CKVDate::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  if (!ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  const char* szDate = lvString->GetLength() > 0 ? lvString->GetChars() : nullptr;
  if (!ZT_CHECK_NOT_NULL(szDate)) return nullptr;
  CDate objDate;
  if (!CDate::CreateFromString(szDate, &objDate)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "'%s' was not a valid date string.", szDate);
    return nullptr;
  }
  return Create(rContext.m_pPool, objDate);
}

int32_t CKVDate::GetHashCodeImpl() { return m_objDate.GetDaysSince1400(); }

KeltorPtr<CKeltorValue> CKVDate::CreateEmptyValueImpl(CKeltorPool* pPool) {
  // The one date that may be invalid: the stream fills it.
  return KV_NEW_POOL_VALUE(CKVDate, pPool);
}

bool CKVDate::ApplyStreamImpl(CKeltorStream& rStream) {
  if (!rStream.ApplyStream(m_objDate)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_objDate)");
    return false;
  }
  return true;
}

bool CKVDate::BindBuiltins(CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lvType)) return false;
  return lvType->AddBuiltinProperty("day", &CKVDate_GetBuiltinPropValueDay) &&
         lvType->AddBuiltinProperty("month", &CKVDate_GetBuiltinPropValueMonth) &&
         lvType->AddBuiltinProperty("monthString", &CKVDate_GetBuiltinPropValueMonthString) &&
         lvType->AddBuiltinProperty("year", &CKVDate_GetBuiltinPropValueYear);
}
