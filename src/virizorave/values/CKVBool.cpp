#include "virizorave/values/CKVBool.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorDefaultInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVBool::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVBool> s_typeData("bool", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVBool::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorConversionImpl<CKVBool>>();
  lvType->AddInterface<CKeltorDefaultImpl<CKVBool>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVBool>>();
  lvType->AddInterface<CKeltorAsymmetricStreamingImpl<CKVBool>>();
  return lvType;
}

KeltorPtr<CKVBool> CKVBool::Create(CKeltorPool* lpObjPool, bool bValue) {
  KeltorPtr<CKVBool> lvBool = KV_NEW_POOL_VALUE(CKVBool, lpObjPool);
  if (!lvBool) return nullptr;
  lvBool->m_bValue = bValue ? 1 : 0;
  return lvBool;
}

KeltorPtr<CKVString> CKVBool::GetStringValue() {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  return KeltorPtr<CKVString>(m_bValue ? pPool->GetTrueString() : pPool->GetFalseString());
}

CZTString CKVBool::ToDebugString() const {
  return StringPrintf("[%s %s]", GetTypeData()->GetName(), m_bValue ? "true" : "false");
}

KeltorValuePtr CKVBool::ConvertToImpl(CKVType* lvType, CKeltorValue* /*lvRestriction*/) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (lvType->GetObjTypeData() == CKVString::GetStaticTypeData()) return GetStringValue();
  return keltor::CountedNotImplemented(this);
}

KeltorValuePtr CKVBool::ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* /*lvRestriction*/) {
  return keltor::CountedNotImplemented(lvValue);
}

KeltorValuePtr CKVBool::GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* /*lvRestriction*/) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  return KeltorValuePtr(pPool->GetFalse());
}

KeltorValuePtr CKVBool::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  CKeltorPool* pPool = rContext.m_pPool;
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  // Identity of interned strings: exactly "true" or "false" of this pool, case included.
  if (lvString == pPool->GetTrueString()) return KeltorValuePtr(pPool->GetTrue());
  if (lvString == pPool->GetFalseString()) return KeltorValuePtr(pPool->GetFalse());
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s is not a valid string value for type %s", lvString->GetChars(),
         GetStaticTypeData()->GetName());
  return nullptr;
}

bool CKVBool::WriteToStreamImpl(CKeltorStream& rStream) {
  bool bValue = m_bValue != 0;
  if (!rStream.ApplyStream(bValue)) {
    LogCheck("Call %s failed in %s", "pStream->ApplyStream(m_bValue)");
    return false;
  }
  return true;
}

KeltorValuePtr CKVBool::ReadFromStreamImpl(CKeltorStream& rStream) {
  bool bValue = false;
  if (!rStream.ApplyStream(bValue)) {
    zt_LogCallFailed("pStream->ApplyStream(bValue)");
    return nullptr;
  }
  CKeltorPool* pPool = rStream.GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  return KeltorValuePtr(pPool->GetBool(bValue));
}
