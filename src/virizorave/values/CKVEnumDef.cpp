#include "virizorave/values/CKVEnumDef.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/objects/CEnum.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/values/CKVEnumValue.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTuple.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVEnumDef::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVEnumDef> s_typeData("EnumDef", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVEnumDef::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorComparableImpl<CKVEnumDef>>();
  lvType->AddInterface<CKeltorValueStringImpl<CKVEnumDef>>();
  lvType->AddInterface<CKeltorIterableImpl<CKVEnumDef>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVEnumDef>>();
  lvType->AddInterface<CKeltorPropListImpl<CKVEnumDef>>();
  return lvType;
}

KeltorPtr<CKVEnumDef> CKVEnumDef::Create(CKeltorPool* pPool, const CModuleID& objModuleID,
                                         std::shared_ptr<CEnum> spEnum) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(spEnum)) return nullptr;
  KeltorPtr<CKVEnumDef> lvEnumDef = KV_NEW_POOL_VALUE(CKVEnumDef, pPool);
  if (!lvEnumDef) return nullptr;
  lvEnumDef->m_objModuleID = objModuleID;
  lvEnumDef->m_spEnum = std::move(spEnum);
  return lvEnumDef;
}

KeltorPtr<CKVEnumDef> CKVEnumDef::Create(CKeltorPool* pPool) {
  KeltorPtr<CKVEnumDef> lvEnumDef = KV_NEW_POOL_VALUE(CKVEnumDef, pPool);
  if (!lvEnumDef) return nullptr;
  lvEnumDef->m_spEnum = std::make_shared<CEnum>();
  return lvEnumDef;
}

void CKVEnumDef::DestroyValue() {
  m_spEnum.reset();
  m_objModuleID.Clear();
}

CZTString CKVEnumDef::ToDebugString() const {
  const char* szTypeName = GetTypeNameCStr(this);
  if (!m_spEnum) return StringPrintf("[%s NULL]", szTypeName);
  const char* szName = m_spEnum->GetNameCStr();
  return StringPrintf("[%s %s]", szTypeName, szName ? szName : "");
}

CKVString* CKVEnumDef::GetEnumName() const {
  if (!KV_CHECK_NOT_NULL(m_spEnum)) return nullptr;
  return m_spEnum->GetName();
}

int32_t CKVEnumDef::GetValueIndexUpperBound() const { return m_spEnum ? m_spEnum->GetNumValues() : 0; }

bool CKVEnumDef::IsValidValueIndex(int32_t nValueIndex) const {
  return m_spEnum && nValueIndex >= 0 && nValueIndex < m_spEnum->GetNumValues();
}

CKVString* CKVEnumDef::GetValueName(int32_t nValueIndex) const {
  if (!KV_CHECK_NOT_NULL(m_spEnum)) return nullptr;
  const int32_t nSize = m_spEnum->GetNumValues();
  if (nSize == 0) {
    KV_CHECK(nValueIndex == 0);
    return nullptr;
  }
  if (!KV_CHECK((nValueIndex >= 0) && (nValueIndex < nSize))) return nullptr;
  return m_spEnum->GetValue(nValueIndex);
}

int32_t CKVEnumDef::GetValueIndex(CKVString* lvStrValueName) const {
  if (!KV_CHECK_HANDED_IN(lvStrValueName)) return -1;
  if (!KV_CHECK_NOT_NULL(m_spEnum)) return -1;
  return m_spEnum->GetValueIndex(lvStrValueName);
}

bool CKVEnumDef::RefuseChange() const {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Cannot modify an enum.");
  return false;
}

CKeltorValue* CKVEnumDef::EqualsImpl(CKeltorValue* lvOther) {
  const CKVEnumDef* lvOtherDef = KeltorCast<CKVEnumDef>(lvOther);
  if (!lvOtherDef) return GetNotImplementedValue();
  if (!KV_CHECK_NOT_NULL(m_spEnum)) return nullptr;
  return GetPool()->GetBool(m_spEnum == lvOtherDef->m_spEnum);
}

KeltorPtr<CKVString> CKVEnumDef::ToValueStringImpl(const CParseContext& rContext) {
  CKVString* lvStrEnumName = m_spEnum ? m_spEnum->GetName() : nullptr;
  if (!KV_CHECK_NOT_NULL(lvStrEnumName)) return nullptr;
  CNameSpace* pNameSpace = rContext.m_objModuleID.GetNameSpace();
  if (!KV_CHECK_NOT_NULL(pNameSpace)) return nullptr;
  return pNameSpace->MakeQualifiedName(m_objModuleID, lvStrEnumName);
}

KeltorPtr<CKeltorValue> CKVEnumDef::FromValueStringImpl(const CParseContext& rContext, CKVString* lvString) {
  CKeltorPool* pPool = rContext.m_pPool;
  CNameSpace* pNameSpace = rContext.m_objModuleID.GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(pPool) || !ZT_CHECK_NOT_NULL(pNameSpace) || !ZT_CHECK_HANDED_IN(lvString)) return nullptr;
  CObjectManager* pOM = pPool->GetObjectManager();
  if (!ZT_CHECK_NOT_NULL(pOM)) return nullptr;
  CNameSpace* pQualifiedNameSpace = nullptr;
  KeltorPtr<CKVString> lvStrUnqualifiedName = pNameSpace->ProcessQualifiedName(lvString, pQualifiedNameSpace);
  if (!lvStrUnqualifiedName) {
    zt_LogCreationFailed("lvStrUnqualifiedName");
    return nullptr;
  }
  CNameSpace* pSearched = pQualifiedNameSpace ? pQualifiedNameSpace : pNameSpace;
  const int32_t nEnumID = pSearched->GetEnumID(lvStrUnqualifiedName.get());
  if (nEnumID < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't find enum named \"%s\" in module %d %s.",
           lvStrUnqualifiedName->CStr(), pSearched->m_nModuleID, pSearched->GetNameCStr());
    return nullptr;
  }
  std::shared_ptr<CEnum> spEnum = pOM->GetEnum(nEnumID);
  if (!spEnum) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Got NULL enum for ID %d from enum name \"%s\" in module %d %s.", nEnumID,
           lvStrUnqualifiedName->CStr(), pSearched->m_nModuleID, pSearched->GetNameCStr());
    return nullptr;
  }
  return Create(pPool, CModuleID(pSearched), std::move(spEnum));
}

KeltorPtr<CKeltorValue> CKVEnumDef::GetIteratorImpl() { return IterPropNamesImpl(); }

int32_t CKVEnumDef::GetSizeImpl() { return GetValueIndexUpperBound(); }

int32_t CKVEnumDef::GetCountImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return -1;
  if (!KV_CHECK_NOT_NULL(m_spEnum)) return -1;
  const CKVString* lvString = KeltorCast<CKVString>(lvValue);
  return lvString && m_spEnum->GetValueIndex(lvString) >= 0 ? 1 : 0;
}

bool CKVEnumDef::ContainsImpl(CKeltorValue* lvValue) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return false;
  const int32_t nCount = GetCountImpl(lvValue);
  if (!KV_CHECK(nCount >= 0)) return false;
  return nCount > 0;
}

bool CKVEnumDef::ContainsValueOfTypeImpl(CKVType* lvType) {
  if (!KV_CHECK_HANDED_IN(lvType)) return false;
  return lvType == GetPool()->GetRegisteredType<CKVString>() && GetValueIndexUpperBound() > 0;
}

bool CKVEnumDef::ClearImpl() { return RefuseChange(); }

bool CKVEnumDef::MayPropDispatchImpl(CKVString* /*lvPropName*/) { return false; }

CDispatcher* CKVEnumDef::GetPropDispatcherImpl(CKVString* /*lvPropName*/, void* /*pvArg*/) { return nullptr; }

bool CKVEnumDef::HasPropValueImpl(CKVString* lvPropName) { return ContainsImpl(lvPropName); }

KeltorPtr<CKeltorValue> CKVEnumDef::GetPropValueImpl(CKVString* lvPropName) {
  if (!KV_CHECK_NOT_NULL(m_spEnum)) return nullptr;
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  const int32_t nIndex = m_spEnum->GetValueIndex(lvPropName);
  if (!KV_CHECK(nIndex >= 0)) return nullptr;
  KeltorPtr<CKVEnumValue> lvEnumValue = CKVEnumValue::Create(GetPool(), this, nIndex);
  if (!lvEnumValue) LogCheck("Creation of %s failed in %s", "lvEnumValue");
  return lvEnumValue;
}

bool CKVEnumDef::SetPropValueImpl(CKVString* /*lvPropName*/, CKeltorValue* /*lvValue*/) { return RefuseChange(); }
bool CKVEnumDef::AddPropValueImpl(CKVString* /*lvPropName*/, CKeltorValue* /*lvValue*/) { return RefuseChange(); }
bool CKVEnumDef::RemovePropValueImpl(CKVString* /*lvPropName*/) { return RefuseChange(); }

KeltorPtr<CKeltorValue> CKVEnumDef::IterPropNamesImpl() { return CKVIterEnumDefPropNames::Create(GetPool(), this); }
KeltorPtr<CKeltorValue> CKVEnumDef::IterPropValuesImpl() { return CKVIterEnumDefPropValues::Create(GetPool(), this); }
KeltorPtr<CKeltorValue> CKVEnumDef::IterPropItemsImpl() { return CKVIterEnumDefPropItems::Create(GetPool(), this); }

// -- iterators --

namespace {

template <typename TIter>
KeltorPtr<TIter> CreateEnumIterator(CKeltorPool* pPool, CKVEnumDef* lvEnumDef) {
  if (!ZT_CHECK_HANDED_IN(pPool) || !ZT_CHECK_HANDED_IN(lvEnumDef)) return nullptr;
  KeltorPtr<TIter> lvValue = pPool->CreateValue<TIter>();
  if (!lvValue) {
    zt_LogCreationFailed("lvValue");
    return nullptr;
  }
  if (!lvValue->Init(lvEnumDef)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to initialize iterator %s.", lvValue->ToSafeDebugCStr());
    return nullptr;
  }
  return lvValue;
}

KeltorPtr<CKVType> CreatePlainType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) zt_LogCreationFailed("lvType");
  return lvType;
}

}  // namespace

const CKeltorTypeData* CKVIterEnum::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterEnum> s_typeData("IterEnum", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterEnum::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CreatePlainType(pPool, pTypeData);
  if (!lvType) return nullptr;
  lvType->AddInterface<CKeltorIterableImpl<CKVIterEnum>>();
  lvType->AddInterface<CKeltorIteratorImpl<CKVIterEnum>>();
  return lvType;
}

bool CKVIterEnum::Init(CKVEnumDef* lvEnumDef) {
  if (!KV_CHECK_HANDED_IN(lvEnumDef)) return false;
  m_lvEnumDef = lvEnumDef->GetValueIndexUpperBound() > 0 ? KeltorPtr<CKVEnumDef>(lvEnumDef) : nullptr;
  m_nIndex = 0;
  return true;
}

CZTString CKVIterEnum::ToDebugString() const {
  return StringPrintf("[%s for %s]", GetTypeNameCStr(this), SafeToDebugString(m_lvEnumDef.get()).c_str());
}

void CKVIterEnum::DestroyValue() { m_lvEnumDef.reset(); }

KeltorPtr<CKeltorValue> CKVIterEnum::GetIteratorImpl() { return KeltorPtr<CKeltorValue>(this); }

KeltorPtr<CKeltorValue> CKVIterEnum::GetNextImpl() {
  if (m_lvEnumDef && m_nIndex != m_lvEnumDef->GetValueIndexUpperBound()) {
    const int32_t nIndex = m_nIndex++;
    return GetValueFromIndex(nIndex);
  }
  m_lvEnumDef.reset();
  return KeltorPtr<CKeltorValue>(GetEndOfIterValue());
}

bool CKVIterEnum::CheckIndex(int32_t nIndex) const {
  return KV_CHECK_NOT_NULL(m_lvEnumDef) && KV_CHECK(nIndex >= 0) &&
         KV_CHECK_AS(nIndex < m_lvEnumDef->GetValueIndexUpperBound(), "nIndex < m_lvEnumDef->GetSize()");
}

KeltorPtr<CKVString> CKVIterEnum::NameAt(int32_t nIndex) const {
  CKVString* lvName = m_lvEnumDef->GetValueName(nIndex);
  if (!KV_CHECK_NOT_NULL(lvName)) return nullptr;
  return KeltorPtr<CKVString>(lvName);
}

KeltorPtr<CKeltorValue> CKVIterEnum::ValueAt(int32_t nIndex) const {
  KeltorPtr<CKVEnumValue> lvEnumValue = CKVEnumValue::Create(GetPool(), m_lvEnumDef.get(), nIndex);
  if (!lvEnumValue) LogCheck("Creation of %s failed in %s", "lvEnumValue");
  return lvEnumValue;
}

const CKeltorTypeData* CKVIterEnumDefPropNames::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterEnumDefPropNames> s_typeData("IterEnumDefPropNames",
                                                                 CKVIterEnum::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterEnumDefPropNames::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CreatePlainType(pPool, pTypeData);
}

KeltorPtr<CKVIterEnumDefPropNames> CKVIterEnumDefPropNames::Create(CKeltorPool* pPool, CKVEnumDef* lvEnumDef) {
  return CreateEnumIterator<CKVIterEnumDefPropNames>(pPool, lvEnumDef);
}

KeltorPtr<CKeltorValue> CKVIterEnumDefPropNames::GetValueFromIndex(int32_t nIndex) {
  if (!CheckIndex(nIndex)) return nullptr;
  return NameAt(nIndex);
}

const CKeltorTypeData* CKVIterEnumDefPropValues::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterEnumDefPropValues> s_typeData("IterEnumDefPropValues",
                                                                  CKVIterEnum::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterEnumDefPropValues::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CreatePlainType(pPool, pTypeData);
}

KeltorPtr<CKVIterEnumDefPropValues> CKVIterEnumDefPropValues::Create(CKeltorPool* pPool, CKVEnumDef* lvEnumDef) {
  return CreateEnumIterator<CKVIterEnumDefPropValues>(pPool, lvEnumDef);
}

KeltorPtr<CKeltorValue> CKVIterEnumDefPropValues::GetValueFromIndex(int32_t nIndex) {
  if (!CheckIndex(nIndex)) return nullptr;
  return ValueAt(nIndex);
}

const CKeltorTypeData* CKVIterEnumDefPropItems::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIterEnumDefPropItems> s_typeData("IterEnumDefPropItems",
                                                                 CKVIterEnum::GetStaticTypeData());
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIterEnumDefPropItems::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  return CreatePlainType(pPool, pTypeData);
}

KeltorPtr<CKVIterEnumDefPropItems> CKVIterEnumDefPropItems::Create(CKeltorPool* pPool, CKVEnumDef* lvEnumDef) {
  return CreateEnumIterator<CKVIterEnumDefPropItems>(pPool, lvEnumDef);
}

void CKVIterEnumDefPropItems::DestroyValue() {
  m_lvTuple.reset();
  CKVIterEnum::DestroyValue();
}

KeltorPtr<CKeltorValue> CKVIterEnumDefPropItems::GetValueFromIndex(int32_t nIndex) {
  if (!CheckIndex(nIndex)) return nullptr;
  KeltorPtr<CKVString> lvName = NameAt(nIndex);
  if (!lvName) return nullptr;
  KeltorPtr<CKeltorValue> lvEnumValue = ValueAt(nIndex);
  if (!lvEnumValue) return nullptr;
  KeltorPtr<CKVTuple> lvCurTuple;
  if (!m_lvTuple) {
    m_lvTuple = CKVTuple::Create(GetPool(), 2);
    if (!m_lvTuple) {
      LogCheck("Creation of %s failed in %s", "m_lvTuple");
      return nullptr;
    }
    lvCurTuple = m_lvTuple;
  } else if (m_lvTuple->DataGetRefCount() == 1) {
    lvCurTuple = m_lvTuple;
  } else {
    // The caller still holds the last pair: refilling it would change what the caller sees.
    lvCurTuple = CKVTuple::Create(GetPool(), 2);
    if (!lvCurTuple) {
      LogCheck("Creation of %s failed in %s", "lvCurTuple");
      return nullptr;
    }
  }
  if (!lvCurTuple->SetTupleValue(0, lvName.get())) {
    LogCheck("Call %s failed in %s", "lvCurTuple->SetTupleValue(0, lvName)");
    return nullptr;
  }
  if (!lvCurTuple->SetTupleValue(1, lvEnumValue.get())) {
    LogCheck("Call %s failed in %s", "lvCurTuple->SetTupleValue(1, lvEnumValue)");
    return nullptr;
  }
  return lvCurTuple;
}
