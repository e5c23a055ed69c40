#include "virizorave/core/CKVNull.h"

#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVNull::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVNull> s_typeData("Null", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVNull::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorValueStringImpl<CKVNull>>();
  lvType->AddInterface<CKeltorAsymmetricStreamingImpl<CKVNull>>();
  return lvType;
}

CZTString CKVNull::ToDebugString() const { return StringPrintf("[%s]", GetTypeData()->GetName()); }

KeltorPtr<CKVString> CKVNull::ToValueStringImpl(const CParseContext&) {
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return nullptr;
  return pPool->GetStrNull();
}

KeltorPtr<CKeltorValue> CKVNull::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  CKeltorPool* pPool = rContext.m_pPool;
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  if (lvString && lvString == pPool->GetStrNull()) return pPool->GetNull();
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s is not a valid string value for type %s",
         CKVString::CStr(lvString) ? CKVString::CStr(lvString) : "", GetStaticTypeData()->GetName());
  return nullptr;
}

bool CKVNull::WriteToStreamImpl(CKeltorStream&) { return true; }

KeltorPtr<CKeltorValue> CKVNull::ReadFromStreamImpl(CKeltorStream& rStream) {
  CKeltorPool* pPool = rStream.GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  return KeltorPtr<CKeltorValue>(pPool->GetNull());
}
