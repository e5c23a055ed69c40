#include "virizorave/core/CKVNotImplemented.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVNotImplemented::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVNotImplemented> s_typeData("NotImplemented", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVNotImplemented::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorValueStringImpl<CKVNotImplemented>>();
  return lvType;
}

CZTString CKVNotImplemented::ToDebugString() const { return StringPrintf("[%s]", GetTypeData()->GetName()); }

KeltorPtr<CKVString> CKVNotImplemented::ToValueStringImpl(const CParseContext&) {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  return pPool->GetStrNotImplemented();
}

KeltorPtr<CKeltorValue> CKVNotImplemented::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  CKeltorPool* pPool = rContext.m_pPool;
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  if (lvString && lvString == pPool->GetStrNotImplemented()) return pPool->GetNotImplemented();
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s is not a valid string value for type %s",
         CKVString::CStr(lvString) ? CKVString::CStr(lvString) : "", GetStaticTypeData()->GetName());
  return nullptr;
}
