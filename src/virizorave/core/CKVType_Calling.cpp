// A type object acting for its values where there is no value yet (default values, parsing,
// empty values for streams) and the type value itself as a callable constructor, a live query,
// a value string (its name) and a streamed reference (module and type ID).
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorGOStringInterface.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/query/CKVQueryInst_MethodCall.h"

#define KV_LOG_NOT_IMPLEMENTED_BY_TYPE(Kind)                                                           \
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s interface is not implemented by type %s",              \
         Kind::GetStaticRegData().m_szName, ToSafeDebugCStr())

KeltorValuePtr CKVType::GetDefaultValue(CKeltorValue* lvRestriction) {
  CKeltorDefaultInterface* pInterface = GetInterface<CKeltorDefaultInterface>();
  if (!pInterface) return KeltorValuePtr(GetNullValue());
  KeltorValuePtr lvDefaultValue = pInterface->GetDefaultValue(GetPool(), lvRestriction);
  if (!KV_CHECK_NOT_NULL(lvDefaultValue)) return nullptr;
  if (lvDefaultValue->IsNotImplemented()) return KeltorValuePtr(GetNullValue());
  return lvDefaultValue;
}

KeltorValuePtr CKVType::FromValueString(const CParseContext& rContext, CKVString* lvString) {
  CKeltorValueStringInterface* pInterface = GetInterface<CKeltorValueStringInterface>();
  if (!pInterface) {
    KV_LOG_NOT_IMPLEMENTED_BY_TYPE(CKeltorValueStringInterface);
    return nullptr;
  }
  return pInterface->FromValueString(rContext, lvString);
}

KeltorValuePtr CKVType::FromGOString(const CParseContext& rContext, CKVString* lvString) {
  CKeltorGOStringInterface* pInterface = GetInterface<CKeltorGOStringInterface>();
  if (!pInterface) return FromValueString(rContext, lvString);
  return pInterface->FromGOString(rContext, CKVString::CStr(lvString));
}

KeltorPtr<CKVString> CKVType::GetScriptType() {
  CKeltorScriptInterface* pInterface = GetInterface<CKeltorScriptInterface>();
  if (!pInterface) {
    KV_LOG_NOT_IMPLEMENTED_BY_TYPE(CKeltorScriptInterface);
    CKeltorPool* pPool = GetPool();
    return pPool ? KeltorPtr<CKVString>(pPool->GetEmptyString()) : nullptr;
  }
  return pInterface->GetScriptType(GetPool());
}

KeltorValuePtr CKVType::ParseScript(const CParseContext& rContext, CKeltorValue* lvSource) {
  CKeltorScriptInterface* pInterface = GetInterface<CKeltorScriptInterface>();
  if (!pInterface) {
    KV_LOG_NOT_IMPLEMENTED_BY_TYPE(CKeltorScriptInterface);
    return nullptr;
  }
  return pInterface->ParseScript(rContext, lvSource);
}

KeltorValuePtr CKVType::GetDefaultRestrictionType() {
  CKeltorRestrictableInterface* pInterface = GetInterface<CKeltorRestrictableInterface>();
  if (!pInterface) {
    KV_LOG_NOT_IMPLEMENTED_BY_TYPE(CKeltorRestrictableInterface);
    return nullptr;
  }
  return pInterface->GetDefaultRestrictionType(GetPool());
}

KeltorValuePtr CKVType::CreateEmptyValue() {
  CKeltorStreamingInterface* pInterface = GetInterface<CKeltorStreamingInterface>();
  if (!KV_CHECK_NOT_NULL(pInterface)) return nullptr;
  return pInterface->CreateEmptyValue(GetPool());
}

KeltorValuePtr CKVType::ReadFromStream(CKeltorStream* pStream) {
  if (!KV_CHECK_HANDED_IN(pStream)) return nullptr;
  if (!KV_CHECK_AS(pStream->GetStreamType() == CKeltorStream::STREAM_TYPE_READ,
                   "pStream->GetStreamType() == CKeltorStream::STREAM_TYPE_READ"))
    return nullptr;
  CKeltorAsymmetricStreamingInterface* pInterface = GetInterface<CKeltorAsymmetricStreamingInterface>();
  if (!KV_CHECK_NOT_NULL(pInterface)) return nullptr;
  return pInterface->ReadFromStream(*pStream);
}

KeltorValuePtr CKVType::CallImpl(CKeltorValue*, CKeltorValue*, const CKeltorArray& rArgs) {
  if (m_pfConstructor) return m_pfConstructor(GetPool(), this, rArgs);
  return DefaultConstructor(rArgs);
}

KeltorValuePtr CKVType::DefaultConstructor(const CKeltorArray& rArrArgs) {
  return keltor::DefaultConstructor(GetPool(), this, rArrArgs);
}

KeltorValuePtr CKVType::CreateQueryInstanceImpl(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                const CKeltorArray& rArgs) {
  if (!KV_CHECK_HANDED_IN(lvQueryTarget)) return nullptr;
  if (m_pfCreateQueryInst) {
    // The type's own instance function takes one argument value.
    CKeltorValue* lvArg = rArgs.GetSize() > 0 ? rArgs[0].get() : nullptr;
    return m_pfCreateQueryInst(GetPool(), lvQueryTarget, nTargetIndex, lvArg);
  }
  // Constructed again from the arguments whenever they change.
  return CKVQueryInst_MethodCall::Create(GetPool(), this, lvQueryTarget, nTargetIndex, keltor::QueryArgsSource(rArgs));
}

KeltorValuePtr CKVType::AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*) {
  return CKVTypeWrapper::CreateForType(GetPool(), this);
}

KeltorValuePtr CKVType::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  CKeltorPool* pPool = rContext.m_pPool;
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  CKVType* lvType = pPool->GetType(lvString);
  if (!lvType) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had no type in pool named '%s'", lvString->GetChars());
    return nullptr;
  }
  return KeltorValuePtr(lvType);
}

bool CKVType::WriteToStreamImpl(CKeltorStream& rStream) {
  KeltorPtr<CKVType> lvType(this);
  if (!rStream.ApplyStream(lvType)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(lvType)");
    return false;
  }
  return true;
}

KeltorValuePtr CKVType::ReadFromStreamImpl(CKeltorStream& rStream) {
  KeltorPtr<CKVType> lvType;
  if (!rStream.ApplyStream(lvType)) {
    zt_LogCallFailed("pStream->ApplyStream(lvType)");
    return nullptr;
  }
  return lvType;
}
