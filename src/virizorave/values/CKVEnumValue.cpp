#include "virizorave/values/CKVEnumValue.h"

#include <cstdint>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CEnum.h"
#include "virizorave/values/CKVEnumDef.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVEnumValue::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVEnumValue> s_typeData("Enum", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVEnumValue::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVEnumValue>>();
  lvType->AddInterface<CKeltorComparableImpl<CKVEnumValue>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVEnumValue>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVEnumValue>>();
  lvType->AddInterface<CKeltorRestrictableImpl<CKVEnumValue>>();
  lvType->AddInterface<CKeltorHashableImpl<CKVEnumValue>>();
  lvType->AddInterface<CKeltorStreamingImpl<CKVEnumValue>>();
  lvType->AddInterface<CKeltorQueryStringImpl<CKVEnumValue>>();
  if (!lvType->AddBuiltinProperty("index", &CKVEnumValue_BuiltinProp_index) ||
      !lvType->AddBuiltinProperty("name", &CKVEnumValue_BuiltinProp_name)) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVEnumValue> CKVEnumValue::Create(CKeltorPool* pPool, CKVEnumDef* lvEnumDef, int32_t nValue) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(lvEnumDef)) return nullptr;
  KeltorPtr<CKVEnumValue> lvValue = KV_NEW_POOL_VALUE(CKVEnumValue, pPool);
  if (!lvValue) return nullptr;
  lvValue->m_lvEnumDef = lvEnumDef;
  lvValue->m_nValue = nValue;
  return lvValue;
}

KeltorPtr<CKVEnumValue> CKVEnumValue::Create(CKeltorPool* pPool) { return KV_NEW_POOL_VALUE(CKVEnumValue, pPool); }

void CKVEnumValue::DestroyValue() { m_lvEnumDef.reset(); }

CZTString CKVEnumValue::ToDebugString() const {
  const CKVString* lvName =
      m_lvEnumDef && m_lvEnumDef->IsValidValueIndex(m_nValue) ? m_lvEnumDef->GetEnum()->GetValue(m_nValue) : nullptr;
  return StringPrintf("[%s enum=%s value=(%d)%s]", GetTypeNameCStr(this), SafeToDebugString(m_lvEnumDef.get()).c_str(),
                      m_nValue, lvName ? lvName->CStr() : "");
}

KeltorPtr<CKeltorValue> CKVEnumValue::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  CKeltorPool* pPool = GetPool();
  if (lvType == pPool->GetRegisteredType<CKVString>()) {
    if (!KV_CHECK_NOT_NULL(m_lvEnumDef)) return nullptr;
    if (!m_lvEnumDef->IsValidValueIndex(m_nValue)) return nullptr;
    return KeltorPtr<CKeltorValue>(m_lvEnumDef->GetEnum()->GetValue(m_nValue));
  }
  if (lvType == pPool->GetRegisteredType<CKVInt>()) return CKVInt::Create(pPool, m_nValue);
  return KeltorPtr<CKeltorValue>(GetNotImplementedValue());
}

KeltorPtr<CKeltorValue> CKVEnumValue::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  CKeltorPool* pPool = lvValue->GetPool();
  auto notImplemented = [lvValue]() { return KeltorPtr<CKeltorValue>(lvValue->GetNotImplementedValue()); };
  const CKVInt* lvInt = KeltorCast<CKVInt>(lvValue);
  CKVString* lvString = KeltorCast<CKVString>(lvValue);
  if (!lvInt && !lvString) return notImplemented();
  if (!ZT_CHECK_HANDED_IN(lvRestriction)) return notImplemented();
  CKVEnumDef* lvEnumDef = KeltorCast<CKVEnumDef>(lvRestriction);
  if (!ZT_CHECK_NOT_NULL(lvEnumDef)) return notImplemented();
  int32_t nValue = -1;
  if (lvInt) {
    nValue = lvInt->GetValue();
    if (!ZT_CHECK(lvEnumDef->IsValidValueIndex(nValue))) return notImplemented();
  } else {
    nValue = lvEnumDef->GetValueIndex(lvString);
    if (!ZT_CHECK(nValue >= 0)) return notImplemented();
  }
  return Create(pPool, lvEnumDef, nValue);
}

const CKVEnumValue* CKVEnumValue::SameEnumOperand(CKeltorValue* lvOther, bool& rbFailed) {
  rbFailed = false;
  const CKVEnumValue* lvOtherValue = KeltorCast<CKVEnumValue>(lvOther);
  if (!lvOtherValue) return nullptr;
  CKVEnumDef* lvEnumDef = m_lvEnumDef.get();
  if (!KV_CHECK_NOT_NULL(lvEnumDef)) {
    rbFailed = true;
    return nullptr;
  }
  if (!lvOtherValue->m_lvEnumDef || lvEnumDef->GetEnum() != lvOtherValue->m_lvEnumDef->GetEnum()) return nullptr;
  return lvOtherValue;
}

CKeltorValue* CKVEnumValue::EqualsImpl(CKeltorValue* lvOther) {
  if (!KeltorCast<CKVEnumValue>(lvOther)) return GetNotImplementedValue();
  bool bFailed = false;
  const CKVEnumValue* lvOtherValue = SameEnumOperand(lvOther, bFailed);
  if (bFailed) return nullptr;
  return GetPool()->GetBool(lvOtherValue && m_nValue == lvOtherValue->m_nValue);
}

CKeltorValue* CKVEnumValue::LessThanImpl(CKeltorValue* lvOther) {
  bool bFailed = false;
  const CKVEnumValue* lvOtherValue = SameEnumOperand(lvOther, bFailed);
  if (bFailed) return nullptr;
  if (!lvOtherValue) return GetNotImplementedValue();
  return GetPool()->GetBool(m_nValue < lvOtherValue->m_nValue);
}

CKeltorValue* CKVEnumValue::LessThanOrEqualImpl(CKeltorValue* lvOther) {
  bool bFailed = false;
  const CKVEnumValue* lvOtherValue = SameEnumOperand(lvOther, bFailed);
  if (bFailed) return nullptr;
  if (!lvOtherValue) return GetNotImplementedValue();
  return GetPool()->GetBool(m_nValue <= lvOtherValue->m_nValue);
}

KeltorPtr<CKeltorValue> CKVEnumValue::GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* lvRestriction) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  CKVEnumDef* lvEnumDef = KeltorCast<CKVEnumDef>(lvRestriction);
  if (!lvEnumDef) return KeltorPtr<CKeltorValue>(pPool->GetNull());
  KeltorPtr<CKVEnumValue> lvDefaultValue = Create(pPool, lvEnumDef, 0);
  if (!lvDefaultValue) zt_LogCreationFailed("lvDefaultValue");
  return lvDefaultValue;
}

KeltorPtr<CKVString> CKVEnumValue::ToValueStringImpl(const CParseContext& /*rContext*/) {
  if (!KV_CHECK_NOT_NULL(m_lvEnumDef)) return nullptr;
  if (!KV_CHECK(m_lvEnumDef->IsValidValueIndex(m_nValue))) return nullptr;
  return KeltorPtr<CKVString>(m_lvEnumDef->GetEnum()->GetValue(m_nValue));
}

KeltorPtr<CKeltorValue> CKVEnumValue::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  CNameSpace* pNameSpace = rContext.m_objModuleID.GetNameSpace();
  if (!ZT_CHECK_HANDED_IN(pNameSpace) || !ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  CKVEnumDef* lvEnumDef = KeltorCast<CKVEnumDef>(rContext.m_lvValueRestriction.get());
  if (!lvEnumDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in context with non-enum restriction.");
    return nullptr;
  }
  const int32_t nValue = lvEnumDef->GetValueIndex(lvString);
  if (nValue < 0) {
    const CKVString* lvStrEnumName = lvEnumDef->GetEnum() ? lvEnumDef->GetEnum()->GetName() : nullptr;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s was not a valid value for enum %s.", lvString->CStr(),
           lvStrEnumName ? lvStrEnumName->CStr() : "");
    return nullptr;
  }
  return Create(rContext.m_pPool ? rContext.m_pPool : lvString->GetPool(), lvEnumDef, nValue);
}

KeltorPtr<CKeltorValue> CKVEnumValue::GetDefaultRestrictionTypeImpl(CKeltorPool* pPool) {
  return pPool ? KeltorPtr<CKeltorValue>(pPool->GetRegisteredType<CKVEnumDef>()) : nullptr;
}

bool CKVEnumValue::MeetsRestrictionImpl(CKeltorValue* lvRestriction) {
  if (!KeltorCast<CKVEnumDef>(lvRestriction)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Called with restriction value %s of invalid type.",
           lvRestriction ? SafeToDebugString(lvRestriction).c_str() : "NULL");
    return false;
  }
  if (!m_lvEnumDef || m_lvEnumDef->NotEquals(lvRestriction)) return false;
  return m_lvEnumDef->IsValidValueIndex(m_nValue);
}

int32_t CKVEnumValue::GetHashCodeImpl() {
  if (!KV_CHECK_NOT_NULL(m_lvEnumDef)) return -1;
  const CKVString* lvStrEnumName = m_lvEnumDef->GetEnum() ? m_lvEnumDef->GetEnum()->GetName() : nullptr;
  // The name string is shared by every value of the enumeration, so its address tells the
  // enumeration apart; truncated to 32 bits, as the hash is.
  const uint32_t x = lvStrEnumName ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lvStrEnumName->GetChars())) : 0u;
  return static_cast<int32_t>((x + (x >> 3)) ^ static_cast<uint32_t>(m_nValue));
}

KeltorPtr<CKeltorValue> CKVEnumValue::CreateEmptyValueImpl(CKeltorPool* pPool) { return Create(pPool); }

bool CKVEnumValue::ApplyStreamImpl(CKeltorStream& rStream) {
  CModuleID objModuleID;
  KeltorPtr<CKVString> lvStrEnumName;
  if (m_lvEnumDef) {
    objModuleID = m_lvEnumDef->GetModuleID();
    if (m_lvEnumDef->GetEnum()) lvStrEnumName = m_lvEnumDef->GetEnum()->GetName();
  }
  // Strings cannot be null on a stream: no name travels as the empty one, which names no
  // enumeration on the reading side either.
  if (!lvStrEnumName) lvStrEnumName = GetPool()->GetEmptyString();
  if (!rStream.ApplyStream(objModuleID)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(objModuleID)");
    return false;
  }
  if (!rStream.ApplyStream(lvStrEnumName)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(lvStrEnumName)");
    return false;
  }
  if (!rStream.IsWriting()) {
    CNameSpace* pNameSpace = objModuleID.GetNameSpace();
    if (pNameSpace && lvStrEnumName && lvStrEnumName->GetLength() > 0) {
      std::shared_ptr<CEnum> spEnum = pNameSpace->GetEnum(lvStrEnumName.get());
      if (spEnum) {
        m_lvEnumDef = CKVEnumDef::Create(GetPool(), objModuleID, std::move(spEnum));
        if (!m_lvEnumDef) {
          LogCheck("Creation of %s failed in %s", "m_lvEnumDef");
          return false;
        }
      } else {
        KV_CHECK_NOT_NULL(spEnum);
      }
    }
  }
  if (!rStream.ApplyStream(m_nValue)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_nValue)");
    return false;
  }
  return true;
}

KeltorPtr<CKVString> CKVEnumValue::ToQueryStringImpl(const CParseContext& rContext) {
  if (!KV_CHECK_NOT_NULL(m_lvEnumDef)) return nullptr;
  if (!KV_CHECK(m_lvEnumDef->IsValidValueIndex(m_nValue))) return nullptr;
  CNameSpace* pNameSpace = rContext.m_objModuleID.GetNameSpace();
  if (!pNameSpace) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in context with NULL name space to %s.", ToSafeDebugCStr());
    return nullptr;
  }
  const std::shared_ptr<CEnum>& spEnum = m_lvEnumDef->GetEnum();
  const CKVString* lvStrEnumName = spEnum->GetName();
  const CKVString* lvStrValueName = spEnum->GetValue(m_nValue);
  const CZTString strText =
      StringPrintf("%s.%s", lvStrEnumName ? lvStrEnumName->CStr() : "", lvStrValueName ? lvStrValueName->CStr() : "");
  KeltorPtr<CKVString> lvText = GetPool()->GetString(strText.c_str());
  if (!KV_CHECK_NOT_NULL(lvText)) return nullptr;
  return pNameSpace->MakeQualifiedName(m_lvEnumDef->GetModuleID(), lvText.get());
}

KeltorPtr<CKeltorValue> CKVEnumValue_BuiltinProp_index(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  if (!ZT_CHECK_NOT_NULL(lvSelf)) return KeltorPtr<CKeltorValue>(pPool->GetNotImplemented());
  return lvSelf->ToIntValue();
}

KeltorPtr<CKeltorValue> CKVEnumValue_BuiltinProp_name(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  if (!ZT_CHECK_NOT_NULL(lvSelf)) return KeltorPtr<CKeltorValue>(pPool->GetNotImplemented());
  return lvSelf->ConvertTo(pPool->GetRegisteredType<CKVString>(), nullptr);
}
