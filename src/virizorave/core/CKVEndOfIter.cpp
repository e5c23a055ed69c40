#include "virizorave/core/CKVEndOfIter.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVEndOfIter::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVEndOfIter> s_typeData("EndOfIter", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVEndOfIter::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorValueStringImpl<CKVEndOfIter>>();
  return lvType;
}

CZTString CKVEndOfIter::ToDebugString() const { return StringPrintf("[%s]", GetTypeData()->GetName()); }

KeltorPtr<CKVString> CKVEndOfIter::ToValueStringImpl(const CParseContext&) {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  return pPool->GetStrEndOfIter();
}

KeltorPtr<CKeltorValue> CKVEndOfIter::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  CKeltorPool* pPool = rContext.m_pPool;
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  if (lvString && lvString == pPool->GetStrEndOfIter()) return pPool->GetEndOfIter();
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s is not a valid string value for type %s",
         CKVString::CStr(lvString) ? CKVString::CStr(lvString) : "", GetStaticTypeData()->GetName());
  return nullptr;
}
