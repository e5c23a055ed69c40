#include "virizorave/callables/CKVBuiltinsNameSpace.h"

#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"

const CKeltorTypeData* CKVBuiltinsNameSpace::GetStaticTypeData() {
  static CTmplBootstrapKeltorTypeData<CKVBuiltinsNameSpace> s_typeData("BuiltinsNameSpace", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVBuiltinsNameSpace::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::CreateWithPropsAndCtor(pPool, pTypeData, 1, nullptr, nullptr);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVBuiltinsNameSpace>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVBuiltinsNameSpace>>();
  lvType->AddInterface<CKeltorPropListImpl<CKVBuiltinsNameSpace>>();
  if (!lvType->SetPropNameByID(PROP_NAME_ID_KELTOR, "keltor")) {
    zt_LogCallFailed("lvType->SetPropNameByID(PROP_NAME_ID_KELTOR, \"keltor\")");
    return nullptr;
  }
  return lvType;
}

KeltorPtr<CKVBuiltinsNameSpace> CKVBuiltinsNameSpace::Create(CKeltorPool* lpObjPool) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  KeltorPtr<CKVBuiltinsNameSpace> lvValue = lpObjPool->CreateValue<CKVBuiltinsNameSpace>();
  if (!lvValue) zt_LogCreationFailed("lvValue");
  return lvValue;
}

bool CKVBuiltinsNameSpace::IsNameSpaceName(CKVString* lvPropName) {
  CKVType* lvType = GetType();
  return lvType && lvType->GetNumPropNameIDs() > PROP_NAME_ID_KELTOR &&
         lvType->IsPropNameWithID(lvPropName, PROP_NAME_ID_KELTOR);
}

bool CKVBuiltinsNameSpace::HasPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  if (IsNameSpaceName(lvPropName)) return true;
  CKeltorPool* pPool = GetPool();
  return pPool && pPool->GetBuiltin(lvPropName) != nullptr;
}

KeltorValuePtr CKVBuiltinsNameSpace::GetPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_NOT_NULL(lvPropName)) return nullptr;
  if (IsNameSpaceName(lvPropName)) return KeltorValuePtr(this);
  CKeltorPool* pPool = GetPool();
  return pPool ? KeltorValuePtr(pPool->GetBuiltin(lvPropName)) : nullptr;
}

bool CKVBuiltinsNameSpace::SetPropValueImpl(CKVString*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}

bool CKVBuiltinsNameSpace::AddPropValueImpl(CKVString*, CKeltorValue*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}

bool CKVBuiltinsNameSpace::RemovePropValueImpl(CKVString*) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}

bool CKVBuiltinsNameSpace::ClearImpl() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Not implemented in %s", ToSafeDebugCStr());
  return false;
}

KeltorValuePtr CKVBuiltinsNameSpace::IterPropNamesImpl() {
  return CKVIterBuiltinsNameSpacePropNames::Create(GetPool(), this);
}

int32_t CKVBuiltinsNameSpace::GetSizeImpl() {
  CKeltorPool* pPool = GetPool();
  return pPool ? static_cast<int32_t>(pPool->GetBuiltinsTable().size()) : 0;
}

bool CKVBuiltinsNameSpace::ContainsImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_NOT_NULL(lvValue)) return false;
  CKVString* lvString = KeltorCast<CKVString>(lvValue);
  return lvString && HasPropValueImpl(lvString);
}

bool CKVBuiltinsNameSpace::ContainsValueOfTypeImpl(CKVType* lvType) {
  if (!KV_CHECK_HANDED_IN(lvType)) return false;
  CKeltorPool* pPool = GetPool();
  return pPool && lvType == pPool->GetRegisteredType<CKVString>() && !pPool->GetBuiltinsTable().empty();
}

// ---- Iterators

const CKeltorTypeData* CKVIterBuiltinsNameSpace::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterBuiltinsNameSpace> s_typeData("IterBuiltinsNameSpace", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterBuiltinsNameSpace::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIterBuiltinsNameSpace>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterBuiltinsNameSpace>>();
  return lvType;
}

bool CKVIterBuiltinsNameSpace::Init(CKVBuiltinsNameSpace* lvBuiltinsNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvBuiltinsNameSpace)) return false;
  CKeltorPool* pPool = lvBuiltinsNameSpace->GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return false;
  const CKeltorPool::BuiltinsMap& rTable = pPool->GetBuiltinsTable();
  m_nStartSize = static_cast<int32_t>(rTable.size());
  if (m_nStartSize == 0) return true;
  m_lvBuiltinsNameSpace = lvBuiltinsNameSpace;
  m_vecEntries.assign(rTable.begin(), rTable.end());
  m_nPosition = 0;
  return true;
}

KeltorValuePtr CKVIterBuiltinsNameSpace::GetNextImpl() {
  if (m_lvBuiltinsNameSpace) {
    CKeltorPool* pPool = m_lvBuiltinsNameSpace->GetPool();
    if (!pPool || static_cast<int32_t>(pPool->GetBuiltinsTable().size()) != m_nStartSize) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "BuiltinsNameSpace %s changed size during iteration of %s",
             m_lvBuiltinsNameSpace->ToSafeDebugCStr(), ToSafeDebugCStr());
      return nullptr;
    }
    if (m_nPosition < m_vecEntries.size()) {
      const auto& rEntry = m_vecEntries[m_nPosition++];
      return GetEntryValue(rEntry.first.get(), rEntry.second.get());
    }
    m_vecEntries.clear();
    m_lvBuiltinsNameSpace = nullptr;
  }
  return KeltorValuePtr(GetEndOfIterValue());
}

CZTString CKVIterBuiltinsNameSpace::ToDebugString() const {
  return StringPrintf("[%s for %s]", GetTypeData()->GetName(), SafeToDebugString(m_lvBuiltinsNameSpace.get()).c_str());
}

void CKVIterBuiltinsNameSpace::DestroyValue() {
  m_vecEntries.clear();
  m_lvBuiltinsNameSpace = nullptr;
}

const CKeltorTypeData* CKVIterBuiltinsNameSpacePropNames::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterBuiltinsNameSpacePropNames> s_typeData("IterBuiltinsNameSpacePropNames",
                                                                           CKVIterBuiltinsNameSpace::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterBuiltinsNameSpacePropNames::CreateType(CKeltorPool* pPool,
                                                                 const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

KeltorPtr<CKVIterBuiltinsNameSpacePropNames> CKVIterBuiltinsNameSpacePropNames::Create(
    CKeltorPool* lpObjPool, CKVBuiltinsNameSpace* lvBuiltinsNameSpace) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvBuiltinsNameSpace)) return nullptr;
  KeltorPtr<CKVIterBuiltinsNameSpacePropNames> lvValue = lpObjPool->CreateValue<CKVIterBuiltinsNameSpacePropNames>();
  if (!lvValue) {
    zt_LogCreationFailed("lvValue");
    return nullptr;
  }
  if (!lvValue->Init(lvBuiltinsNameSpace)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to initialize iterator %s.", lvValue->ToSafeDebugCStr());
    return nullptr;
  }
  return lvValue;
}
