#include "virizorave/core/CKVTypeWrapper.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"

const CKeltorTypeData* CKVTypeWrapper::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVTypeWrapper> s_typeData("TypeWrapper", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVTypeWrapper::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVTypeWrapper> CKVTypeWrapper::Make(CKeltorPool* lpObjPool, CKeltorValue* lvWrapped) {
  KeltorPtr<CKVTypeWrapper> lvTypeWrapper = lpObjPool->CreateValue<CKVTypeWrapper>();
  if (!lvTypeWrapper) {
    zt_LogCreationFailed("lvTypeWrapper");
    return nullptr;
  }
  lvTypeWrapper->m_lvWrapped = lvWrapped;
  return lvTypeWrapper;
}

KeltorPtr<CKVTypeWrapper> CKVTypeWrapper::CreateForUnknown(CKeltorPool* lpObjPool) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  return Make(lpObjPool, nullptr);
}

KeltorPtr<CKVTypeWrapper> CKVTypeWrapper::CreateForPropDef(CKeltorPool* lpObjPool, CKeltorValue* lvPropDef) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvPropDef)) return nullptr;
  return Make(lpObjPool, lvPropDef);
}

KeltorPtr<CKVTypeWrapper> CKVTypeWrapper::CreateForObjectDef(CKeltorPool* lpObjPool, CKeltorValue* lvObjectDef) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvObjectDef)) return nullptr;
  return Make(lpObjPool, lvObjectDef);
}

KeltorPtr<CKVTypeWrapper> CKVTypeWrapper::CreateForType(CKeltorPool* lpObjPool, CKVType* lvType) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvType)) return nullptr;
  return Make(lpObjPool, lvType);
}

CZTString CKVTypeWrapper::ToDebugString() const {
  return StringPrintf("[%s type=%s]", GetTypeData()->GetName(), SafeToDebugString(m_lvWrapped.get()).c_str());
}
