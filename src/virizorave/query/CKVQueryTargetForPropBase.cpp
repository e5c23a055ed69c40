#include "virizorave/query/CKVQueryTargetForPropBase.h"

#include "virizorave/query/CQueryTreeLog.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "ztcommon/ZTLog.h"

const CKeltorTypeData* CKVQueryTargetForPropBase::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVQueryTargetForPropBase> s_typeData("QueryTargetForPropBase", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVQueryTargetForPropBase::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorQueryTargetImpl<CKVQueryTargetForPropBase>>();
  return lvType;
}

CKeltorValue* CKVQueryTargetForPropBase::GetQueryTargetValueImpl(int32_t /*nTargetIndex*/) { return nullptr; }

bool CKVQueryTargetForPropBase::SetQueryTargetValueImpl(int32_t /*nTargetIndex*/, CKeltorValue* /*lvValue*/) {
  return false;
}

bool CKVQueryTargetForPropBase::ClearQueryTargetValueImpl(int32_t /*nTargetIndex*/) { return false; }

bool CKVQueryTargetForPropBase::InitQueryTargetForProp(PropData* pPropData) {
  if (!KV_CHECK_HANDED_IN(pPropData)) return false;
  if (!KV_CHECK_AS(m_pPropData == nullptr, "m_pPropData == 0")) return false;
  m_pPropData = pPropData;
  return true;
}

void CKVQueryTargetForPropBase::LogQueryTree(int32_t nLevel) {
  CQueryTreeLog walker(nLevel);
  WalkQueryTree(walker);
}

void CKVQueryTargetForPropBase::WriteQueryTreeGraphML(const char* szFilename) {
  CQueryTreeGraphML walker(szFilename);
  WalkQueryTree(walker);
}
