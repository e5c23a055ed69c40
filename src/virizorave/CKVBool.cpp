#include "virizorave/CKVBool.h"

#include "virizorave/CKVType.h"
#include "virizorave/CKeltorPool.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVBool::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVBool> s_typeData("bool", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVBool::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    ZT_REPORT(zt_LogCreationFailed, "lvType");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVBool> CKVBool::Create(CKeltorPool* lpObjPool, bool bValue) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  KeltorPtr<CKVBool> lvBool = lpObjPool->CreateValue<CKVBool>();
  if (!lvBool) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to allocate a keltor value.");
    return nullptr;
  }
  lvBool->m_bValue = bValue ? 1 : 0;
  return lvBool;
}

CZTString CKVBool::ToDebugString() const {
  return StringPrintf("[%s %s]", GetTypeData()->GetName(), m_bValue ? "true" : "false");
}
