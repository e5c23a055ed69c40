#include "virizorave/values/CKVFormatString.h"

#include <cstdint>
#include <vector>

#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/context/CKeltorStringKey.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorMapInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// Text is bytes: a string value may hold a 0 byte, which a C-string copy would cut off.
CZTString TextOf(const CKVString* lvString) {
  return CZTString(lvString->GetChars(), static_cast<std::size_t>(lvString->GetLength()));
}

const char* DebugText(const CKeltorValue* lvValue) {
  const char* szText = CKeltorValue::ToSafeDebugCStr(lvValue);
  return szText ? szText : "";
}

KeltorPtr<CKVString> InternText(CKeltorPool* pPool, const CZTString& strText) {
  if (static_cast<int64_t>(strText.size()) > CKVString::MAX_LENGTH) return nullptr;
  return pPool->GetString(CKeltorStringKey(strText.data(), static_cast<int32_t>(strText.size())));
}

// The most bytes the filled template can take: each variable occurrence trades its "@name@" for its
// value, and "@@" only ever shrinks the text. Lets a template that repeats a long value many times
// be refused before anything is built.
int64_t FilledLengthBound(const CFormatString& rFormat, const CFormatStringVariables& objVars) {
  std::vector<CZTString> vecNames;
  rFormat.GetVariableNames(&vecNames);
  int64_t nBound = static_cast<int64_t>(rFormat.GetFormat().size());
  CZTString strValue;
  for (const CZTString& strName : vecNames) {
    // A missing value fails the build itself, which says which one.
    if (!objVars.HasValue(strName) || !objVars.GetValue(strName, &strValue)) continue;
    nBound += static_cast<int64_t>(strValue.size()) - static_cast<int64_t>(strName.size()) - 2;
    if (nBound > CKVString::MAX_LENGTH) break;
  }
  return nBound;
}

// Both sides of a pair as strings into the table; false when the caller is to answer rlvFailure.
bool AddVariable(CKeltorPool* lpObjPool, CKeltorValue* lvName, CKeltorValue* lvValue, CFormatStringVariables& objVars,
                 KeltorPtr<CKeltorValue>& rlvFailure) {
  KeltorPtr<CKVString> lvNameString = lvName->GetStringValue();
  if (!lvNameString) {
    rlvFailure = CKVError::CreateF(lpObjPool, "Cannot convert arg name %s to a string.", DebugText(lvName));
    return false;
  }
  KeltorPtr<CKVString> lvValueString = lvValue->GetStringValue();
  if (!lvValueString) {
    rlvFailure = CKVError::CreateF(lpObjPool, "Cannot convert arg value %s to a string.", DebugText(lvValue));
    return false;
  }
  if (!objVars.AddValue(TextOf(lvNameString.get()), TextOf(lvValueString.get()))) {
    zt_LogCallFailed("objVars.AddValue(lvNameString->CStr(), lvValueString->CStr())");
    rlvFailure = nullptr;
    return false;
  }
  return true;
}

}  // namespace

const CKeltorTypeData* CKVFormatString::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVFormatString> s_typeData("FormatString", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVFormatString::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVFormatString>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVFormatString>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVFormatString>>();
  lvType->AddInterface<CKeltorStreamingImpl<CKVFormatString>>();
  if (!lvType->AddBuiltinQuery("format", &CKVFormatString_BuiltinQuery_format)) {
    zt_LogCallFailed("lvType->AddBuiltinQuery(\"format\", CKVFormatString_BuiltinQuery_format)");
    return nullptr;
  }
  if (!lvType->AddBuiltinProperty("varNames", &CKVFormatString_BuiltinProp_varNames)) {
    zt_LogCallFailed("lvType->AddBuiltinProperty(\"varNames\", CKVFormatString_BuiltinProp_varNames)");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVFormatString> CKVFormatString::Create(CKeltorPool* lpObjPool, CFormatString* lpObjFormatString) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lpObjFormatString)) return nullptr;
  KeltorPtr<CKVFormatString> lvFormatString = Create(lpObjPool);
  if (lvFormatString) lvFormatString->m_lpObjFormatString = lpObjFormatString;
  return lvFormatString;
}

KeltorPtr<CKVFormatString> CKVFormatString::Create(CKeltorPool* lpObjPool) {
  return KV_NEW_POOL_VALUE(CKVFormatString, lpObjPool);
}

CZTString CKVFormatString::ToDebugString() const {
  if (!m_lpObjFormatString) return StringPrintf("[%s NULL]", GetTypeData()->GetName());
  return StringPrintf("[%s '%s']", GetTypeData()->GetName(), m_lpObjFormatString->GetFormat().c_str());
}

void CKVFormatString::DestroyValue() { m_lpObjFormatString.reset(); }

KeltorPtr<CKeltorValue> CKVFormatString::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (lvType->GetObjTypeData() != CKVString::GetStaticTypeData()) return keltor::CountedNotImplemented(this);
  if (!KV_CHECK_NOT_NULL(m_lpObjFormatString)) return nullptr;
  return InternText(GetPool(), m_lpObjFormatString->GetFormat());
}

KeltorPtr<CKeltorValue> CKVFormatString::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  CKVString* lvString = KeltorCast<CKVString>(lvValue);
  if (!lvString) return keltor::CountedNotImplemented(lvValue);
  zt::IntrusivePtr<CFormatString> spFormat(CFormatString::Parse(TextOf(lvString)));
  if (!spFormat) return keltor::CountedNotImplemented(lvValue);
  return Create(lvString->GetPool(), spFormat.get());
}

CKeltorValue* CKVFormatString::EqualsImpl(CKeltorValue* lvOther) {
  CKVFormatString* lvFormatString = KeltorCast<CKVFormatString>(lvOther);
  if (!lvFormatString) return GetNotImplementedValue();
  return GetBoolValue(lvFormatString->m_lpObjFormatString.get() == m_lpObjFormatString.get());
}

KeltorPtr<CKVString> CKVFormatString::ToValueStringImpl(const CParseContext& /*rContext*/) {
  CFormatString* pFormatString = m_lpObjFormatString.get();
  if (!KV_CHECK_NOT_NULL(pFormatString)) return nullptr;
  return InternText(GetPool(), pFormatString->GetFormat());
}

KeltorPtr<CKeltorValue> CKVFormatString::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  if (!ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  zt::IntrusivePtr<CFormatString> spFormat(CFormatString::Parse(TextOf(lvString)));
  if (!spFormat) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "'%s' was not a valid format string.", lvString->GetChars());
    return nullptr;
  }
  return Create(rContext.m_pPool, spFormat.get());
}

KeltorPtr<CKeltorValue> CKVFormatString::CreateEmptyValueImpl(CKeltorPool* pPool) { return Create(pPool); }

bool CKVFormatString::ApplyStreamImpl(CKeltorStream& rStream) {
  if (rStream.IsWriting()) {
    if (!KV_CHECK_NOT_NULL(m_lpObjFormatString)) return false;
    KeltorPtr<CKVString> lvString = InternText(GetPool(), m_lpObjFormatString->GetFormat());
    if (!lvString || !rStream.ApplyStream(lvString)) {
      LogCheck("Call %s failed in %s", "pStream->ApplyStream(lvString)");
      return false;
    }
    return true;
  }
  KeltorPtr<CKVString> lvStrTemplate;
  if (!rStream.ApplyStream(lvStrTemplate)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(lvStrTemplate)");
    return false;
  }
  if (!KV_CHECK_NOT_NULL(lvStrTemplate)) return false;
  zt::IntrusivePtr<CFormatString> pNewFormatString(CFormatString::Parse(TextOf(lvStrTemplate.get())));
  if (!pNewFormatString) {
    LogCheck("Creation of %s failed in %s", "pNewFormatString");
    return false;
  }
  m_lpObjFormatString = std::move(pNewFormatString);
  return true;
}

KeltorPtr<CKeltorValue> CKVFormatString_BuiltinQuery_format(CKeltorPool* lpObjPool, CKeltorValue* lvSelf,
                                                            const CKeltorArray& rArgs) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!lvSelf) return CKVError::CreateF(lpObjPool, "format must be called as bound query");
  CKVFormatString* lvFormatString = KeltorCast<CKVFormatString>(lvSelf);
  if (!lvFormatString)
    return CKVError::CreateF(lpObjPool, "format can only be called on FormatStrings.  Called on %s instead",
                             DebugText(lvSelf));
  CFormatString* lpObjFormatString = lvFormatString->GetFormatString();
  if (!ZT_CHECK_NOT_NULL(lpObjFormatString)) return nullptr;

  CFormatStringVariables objVars;
  KeltorPtr<CKeltorValue> lvFailure;
  const int32_t nArgs = rArgs.GetSize();
  if (nArgs == 1) {
    CKeltorValue* lvMap = rArgs[0].get();
    if (!ZT_CHECK_HANDED_IN(lvMap)) return nullptr;
    if (!lvMap->Implements<CKeltorMapInterface>())
      return CKVError::CreateF(lpObjPool, "format takes 1 map argument.  Called on %s with %s as an arg",
                               DebugText(lvSelf), DebugText(lvMap));
    KeltorPtr<CKeltorValue> itItems = keltor::IterKeyedItems(lvMap);
    if (!ZT_CHECK_AS(itItems && !KeltorIsFailure(itItems), "itItems.IsValid()")) return nullptr;
    while (true) {
      KeltorPtr<CKeltorValue> lvItem = keltor::GetNext(itItems.get());
      if (!ZT_CHECK_NOT_NULL(lvItem)) return nullptr;
      if (lvItem->IsEndOfIter()) break;
      KeltorPtr<CKeltorValue> lvName = keltor::GetIndexedValue(lvItem.get(), 0);
      if (!ZT_CHECK_NOT_NULL(lvName)) return nullptr;
      KeltorPtr<CKeltorValue> lvValue = keltor::GetIndexedValue(lvItem.get(), 1);
      if (!ZT_CHECK_NOT_NULL(lvValue)) return nullptr;
      if (!AddVariable(lpObjPool, lvName.get(), lvValue.get(), objVars, lvFailure)) return lvFailure;
    }
  } else if (nArgs % 2 != 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "usage: fs.format(map) or fs.format(name1, value1, ..., nameN, valueN).  Called on %s with %d args.",
           DebugText(lvSelf), nArgs);
    return KeltorPtr<CKeltorValue>(lpObjPool->GetNotImplemented());
  } else {
    for (int32_t nArg = 0; nArg < nArgs; nArg += 2) {
      CKeltorValue* lvName = rArgs[nArg].get();
      if (!ZT_CHECK_NOT_NULL(lvName)) return nullptr;
      CKeltorValue* lvValue = rArgs[nArg + 1].get();
      if (!ZT_CHECK_NOT_NULL(lvValue)) return nullptr;
      if (!AddVariable(lpObjPool, lvName, lvValue, objVars, lvFailure)) return lvFailure;
    }
  }

  const int64_t nBound = FilledLengthBound(*lpObjFormatString, objVars);
  if (nBound > CKVString::MAX_LENGTH)
    return CKVError::CreateF(lpObjPool, "Filling the format string exceeds the string length limit of %lld bytes.",
                             static_cast<long long>(CKVString::MAX_LENGTH));
  CZTString strOutput;
  if (!lpObjFormatString->BuildFormattedString(objVars, &strOutput)) {
    zt_LogCallFailed("lpObjFormatString->BuildFormattedString(objVars, strOutput)");
    return nullptr;
  }
  KeltorPtr<CKVString> lvString = InternText(lpObjPool, strOutput);
  if (!lvString) {
    zt_LogCreationFailed("lvString");
    return nullptr;
  }
  return lvString;
}

KeltorPtr<CKeltorValue> CKVFormatString_BuiltinProp_varNames(CKeltorPool* lpObjPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL(lpObjPool)) return nullptr;
  if (!ZT_CHECK_NOT_NULL(lvSelf)) return KeltorPtr<CKeltorValue>(lpObjPool->GetNotImplemented());
  CKVFormatString* lvFormatString = KeltorCast<CKVFormatString>(lvSelf);
  if (!lvFormatString) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Only valid on FormatStrings.");
    return KeltorPtr<CKeltorValue>(lpObjPool->GetNotImplemented());
  }
  CFormatString* lpObjFormatString = lvFormatString->GetFormatString();
  if (!ZT_CHECK_NOT_NULL(lpObjFormatString)) return nullptr;
  std::vector<CZTString> vecVarNames;
  if (!lpObjFormatString->GetVariableNames(&vecVarNames)) {
    zt_LogCallFailed("lpObjFormatString->GetVariableNames(vecVarNames)");
    return nullptr;
  }
  KeltorPtr<CKVTuple> lvTuple = CKVTuple::Create(lpObjPool, static_cast<int32_t>(vecVarNames.size()));
  if (!lvTuple) {
    zt_LogCreationFailed("lvTuple");
    return nullptr;
  }
  for (std::size_t nName = 0; nName < vecVarNames.size(); ++nName) {
    KeltorPtr<CKVString> lvString = InternText(lpObjPool, vecVarNames[nName]);
    if (!lvString) {
      zt_LogCreationFailed("lvString");
      return nullptr;
    }
    if (!lvTuple->SetTupleValue(static_cast<int32_t>(nName), lvString.get())) {
      zt_LogCallFailed("lvTuple->SetTupleValue(nName, lvString)");
      return nullptr;
    }
  }
  return lvTuple;
}
