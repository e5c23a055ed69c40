#include "virizorave/core/CKVType.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVType::GetStaticTypeData() {
  static CTmplBootstrapKeltorTypeData<CKVType> s_typeData("Type", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVType::CreateWithPropsAndCtor(CKeltorPool* pPool, const CKeltorTypeData* lpObjTypeData,
                                                   int32_t nNumPropNameIDs, PFConstructor pfConstructor,
                                                   PFCreateQueryInst pfCreateQueryInst) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lpObjTypeData)) return nullptr;
  KeltorPtr<CKVType> lvType = KV_NEW_POOL_VALUE(CKVType, pPool);
  if (!lvType) return nullptr;
  lvType->m_pTypeData = lpObjTypeData;
  lvType->m_lvName = pPool->GetString(lpObjTypeData->GetName());
  lvType->m_pfConstructor = pfConstructor;
  lvType->m_pfCreateQueryInst = pfCreateQueryInst;
  lvType->m_nNumPropNameIDs = nNumPropNameIDs > 0 ? nNumPropNameIDs : 0;
  for (const auto& [lvPropName, lvPropValue] : pPool->GetUniversals()) {
    if (!lvType->AddBuiltinProperty(lvPropName.get(), lvPropValue.get())) {
      zt_LogCallFailed("lvType->AddBuiltinProperty(lvPropName, lvPropValue)");
      return nullptr;
    }
  }
  return lvType;
}

KeltorPtr<CKVType> CKVType::Create(CKeltorPool* pPool, const CKeltorTypeData* lpObjTypeData) {
  return CreateWithPropsAndCtor(pPool, lpObjTypeData, 0, nullptr, nullptr);
}

KeltorPtr<CKVType> CKVType::CreateType(CKeltorPool* pPool, const CKeltorTypeData* lpObjTypeData) {
  KeltorPtr<CKVType> lvType = Create(pPool, lpObjTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  // A type value without one of its kinds would fail later, far from the cause.
  const struct {
    bool (CKVType::*pfAdd)();
    const char* szStep;
  } arrSteps[] = {
      {&CKVType::AddInterface<CKeltorMethodImpl<CKVType>>, "lvType->AddInterface<CKeltorMethodImpl<CKVType> >()"},
      {&CKVType::AddInterface<CKeltorQueryImpl<CKVType>>, "lvType->AddInterface<CKeltorQueryImpl<CKVType> >()"},
      {&CKVType::AddInterface<CKeltorValueStringImpl<CKVType>>,
       "lvType->AddInterface<CKeltorValueStringImpl<CKVType> >()"},
      {&CKVType::AddInterface<CKeltorPropListImpl<CKVType>>, "lvType->AddInterface<CKeltorPropListImpl<CKVType> >()"},
      {&CKVType::AddInterface<CKeltorAsymmetricStreamingImpl<CKVType>>,
       "lvType->AddInterface<CKeltorAsymmetricStreamingImpl<CKVType> >()"},
  };
  for (const auto& step : arrSteps) {
    if (!(lvType.get()->*step.pfAdd)()) {
      zt_LogCallFailed(step.szStep);
      return nullptr;
    }
  }
  return lvType;
}

CKVType::~CKVType() {
  delete m_pInterfaceChain;
  m_pInterfaceChain = nullptr;
  m_mapBuiltinProps.clear();
  m_arrPropNames.clear();
  m_objModuleID.Clear();
  m_lvSuperType = nullptr;
  m_lvName = nullptr;
}

CZTString CKVType::ToDebugString() const {
  const char* szModule = m_objModuleID.GetNameCStr();
  return StringPrintf("[%s " KV_PTR_FMT " %s %s %d]", GetTypeData()->GetName(), KV_PTR_ARG(m_pTypeData),
                      m_pTypeData ? m_pTypeData->GetName() : "", szModule ? szModule : "", m_nNameSpaceTypeID);
}

bool CKVType::AddInterface(CKeltorInterface* pInterface) {
  if (!pInterface) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL interface to type %s", ToSafeDebugCStr());
    return false;
  }
  pInterface->SetNext(m_pInterfaceChain);
  m_pInterfaceChain = pInterface;
  const CKeltorInterface::CRegData* pRegData = pInterface->GetRegData();
  const int32_t nID = pRegData ? pRegData->m_nID : -1;
  if (nID < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Got invalid interface ID %d for interface named '%s' for keltor type %s",
           nID, pRegData && pRegData->m_szName ? pRegData->m_szName : "", ToSafeDebugCStr());
    return false;
  }
  m_arrInterfaces.SetAt(nID, pInterface);
  return true;
}

CKeltorInterface* CKVType::FindInterface(int32_t nInterfaceID) const {
  for (const CKVType* lvType = this; lvType; lvType = lvType->m_lvSuperType.get()) {
    if (lvType->m_arrInterfaces.IsValidIndex(nInterfaceID)) return lvType->m_arrInterfaces.Get(nInterfaceID);
  }
  return nullptr;
}

bool CKVType::SetSuperType(CKVType* lvSuperType) {
  if (!KV_CHECK_NOT_NULL(lvSuperType)) return false;
  m_lvSuperType = lvSuperType;
  return true;
}

bool CKVType::SetModuleAndNameSpaceTypeID(const CModuleID& objModuleID, int32_t nNameSpaceTypeID) {
  if (!KV_CHECK(!m_objModuleID.IsValid())) return false;
  if (!KV_CHECK(m_nNameSpaceTypeID < 0)) return false;
  if (!KV_CHECK(nNameSpaceTypeID >= 0)) return false;
  m_objModuleID = objModuleID;
  m_nNameSpaceTypeID = nNameSpaceTypeID;
  return true;
}

void CKVType::ClearModuleAndNameSpaceTypeID() {
  m_objModuleID.Clear();
  m_nNameSpaceTypeID = -1;
}

void CKVType::DetachFromTypeData() {
  m_pTypeData = nullptr;
  m_lvName = nullptr;
}

