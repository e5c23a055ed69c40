#include "virizorave/containers/CKVIndexedSetProxy.h"

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorNewValue.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CKVIndexedSetProxy::GetStaticTypeData() {
  static CTmplKeltorTypeData<CKVIndexedSetProxy> s_typeData("IndexedSetProxy", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CKVIndexedSetProxy::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    zt_LogCreationFailed("lvType");
    return nullptr;
  }
  lvType->AddInterface<CKeltorIterableImpl<CKVIndexedSetProxy>>();
  lvType->AddInterface<CKeltorContainerImpl<CKVIndexedSetProxy>>();
  lvType->AddInterface<CKeltorIndexedContainerImpl<CKVIndexedSetProxy>>();
  lvType->AddInterface<CKeltorIndexedSetImpl<CKVIndexedSetProxy>>();
  lvType->AddInterface<CKeltorPropListImpl<CKVIndexedSetProxy>>();
  return lvType;
}

KeltorPtr<CKVIndexedSetProxy> CKVIndexedSetProxy::Create(CKeltorPool* lpObjPool) {
  return KV_NEW_POOL_VALUE(CKVIndexedSetProxy, lpObjPool);
}

CZTString CKVIndexedSetProxy::ToDebugString() const {
  const CZTString strProxied = SafeToDebugString(m_lvProxiedContainer.get());
  return StringPrintf("[%s proxied_count=%d proxied=%s]", GetTypeNameCStr(this), m_nProxiedCount, strProxied.c_str());
}

bool CKVIndexedSetProxy::SetProxiedContainer(CKeltorValue* lvContainer) {
  if (!KV_CHECK_HANDED_IN(lvContainer)) return false;
  m_lvProxiedContainer = lvContainer;
  return true;
}

bool CKVIndexedSetProxy::ClearProxiedContainer() {
  if (!KV_CHECK_NOT_NULL(m_lvProxiedContainer)) return false;
  m_lvProxiedContainer = nullptr;
  return true;
}

CKeltorValue* CKVIndexedSetProxy::GetOrCreateProxiedContainer() {
  if (!m_lvProxiedContainer) {
    m_lvProxiedContainer = CKVIndexedSet::Create(GetPool());
    if (!KV_CHECK_NOT_NULL(m_lvProxiedContainer)) return nullptr;
  }
  return m_lvProxiedContainer.get();
}

CKeltorValue* CKVIndexedSetProxy::Proxied(const zt::LogSite& site) {
  CKeltorValue* lvProxy = GetOrCreateProxiedContainer();
  if (!lvProxy) LogCheck("%s is NULL in %s", "lvProxy", site);
  return lvProxy;
}

// The container is held for the call: code it runs may replace or clear it on this proxy.
#define KV_PROXIED_OR(failure)                                       \
  KeltorValuePtr lvProxy = Proxied();                                \
  if (!lvProxy) return failure

KeltorValuePtr CKVIndexedSetProxy::GetIteratorImpl() {
  KV_PROXIED_OR(nullptr);
  return keltor::GetIterator(lvProxy.get());
}

int32_t CKVIndexedSetProxy::GetSizeImpl() {
  KV_PROXIED_OR(0);
  return keltor::GetSize(lvProxy.get());
}

int32_t CKVIndexedSetProxy::GetCountImpl(CKeltorValue* lvValue) {
  KV_PROXIED_OR(0);
  return keltor::GetCount(lvProxy.get(), lvValue);
}

bool CKVIndexedSetProxy::ContainsImpl(CKeltorValue* lvValue) {
  KV_PROXIED_OR(false);
  return keltor::Contains(lvProxy.get(), lvValue);
}

bool CKVIndexedSetProxy::ContainsValueOfTypeImpl(CKVType* lvType) {
  KV_PROXIED_OR(false);
  return keltor::ContainsValueOfType(lvProxy.get(), lvType);
}

bool CKVIndexedSetProxy::ClearImpl() {
  KV_PROXIED_OR(false);
  m_nProxiedCount = 0;
  return keltor::Clear(lvProxy.get());
}

int32_t CKVIndexedSetProxy::GetIndexUpperBoundImpl() {
  KV_PROXIED_OR(0);
  return keltor::GetIndexUpperBound(lvProxy.get());
}

bool CKVIndexedSetProxy::IsValidIndexImpl(int32_t nIndex) {
  KV_PROXIED_OR(false);
  return keltor::IsValidIndex(lvProxy.get(), nIndex);
}

KeltorValuePtr CKVIndexedSetProxy::GetIndexedValueImpl(int32_t nIndex) {
  KV_PROXIED_OR(nullptr);
  return keltor::GetIndexedValue(lvProxy.get(), nIndex);
}

bool CKVIndexedSetProxy::SetIndexedValueImpl(int32_t nIndex, CKeltorValue* lvValue) {
  KV_PROXIED_OR(false);
  if (!keltor::IsValidIndex(lvProxy.get(), nIndex)) ++m_nProxiedCount;
  return keltor::SetIndexedValue(lvProxy.get(), nIndex, lvValue);
}

int32_t CKVIndexedSetProxy::GetIndexImpl(CKeltorValue* lvValue, int32_t nStart, int32_t nEnd) {
  KV_PROXIED_OR(-1);
  return keltor::GetIndex(lvProxy.get(), lvValue, nStart, nEnd);
}

int32_t CKVIndexedSetProxy::AddIndexedValueImpl(CKeltorValue* lvValue) {
  KV_PROXIED_OR(-1);
  ++m_nProxiedCount;
  return keltor::AddIndexedValue(lvProxy.get(), lvValue);
}

bool CKVIndexedSetProxy::RemoveIndexedValueImpl(int32_t nIndex) {
  KV_PROXIED_OR(false);
  --m_nProxiedCount;
  return keltor::RemoveIndexedValue(lvProxy.get(), nIndex);
}

int32_t CKVIndexedSetProxy::ReserveIndexImpl() {
  KV_PROXIED_OR(-1);
  return keltor::ReserveIndex(lvProxy.get());
}

bool CKVIndexedSetProxy::ReturnReservedIndexImpl(int32_t nIndex) {
  KV_PROXIED_OR(false);
  return keltor::ReturnReservedIndex(lvProxy.get(), nIndex);
}

bool CKVIndexedSetProxy::FillReservedIndexImpl(int32_t nIndex, CKeltorValue* lvValue) {
  KV_PROXIED_OR(false);
  ++m_nProxiedCount;
  return keltor::FillReservedIndex(lvProxy.get(), nIndex, lvValue);
}

bool CKVIndexedSetProxy::UnfillReservedIndexImpl(int32_t nIndex) {
  KV_PROXIED_OR(false);
  --m_nProxiedCount;
  return keltor::UnfillReservedIndex(lvProxy.get(), nIndex);
}

CDispatcher* CKVIndexedSetProxy::GetPropDispatcherImpl(CKVString* lvPropName, void* pvArg) {
  // Asking without the flag never makes a container just to answer.
  if (!pvArg && !m_lvProxiedContainer) return nullptr;
  KV_PROXIED_OR(nullptr);
  return keltor::GetPropDispatcher(lvProxy.get(), lvPropName, pvArg);
}

bool CKVIndexedSetProxy::HasPropValueImpl(CKVString* lvPropName) {
  KV_PROXIED_OR(false);
  return keltor::HasPropValue(lvProxy.get(), lvPropName);
}

KeltorValuePtr CKVIndexedSetProxy::GetPropValueImpl(CKVString* lvPropName) {
  KV_PROXIED_OR(nullptr);
  return keltor::GetPropValue(lvProxy.get(), lvPropName);
}

bool CKVIndexedSetProxy::SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue) {
  KV_PROXIED_OR(false);
  return keltor::SetPropValue(lvProxy.get(), lvPropName, lvValue);
}

bool CKVIndexedSetProxy::AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue) {
  KV_PROXIED_OR(false);
  return keltor::AddPropValue(lvProxy.get(), lvPropName, lvValue);
}

bool CKVIndexedSetProxy::RemovePropValueImpl(CKVString* lvPropName) {
  KV_PROXIED_OR(false);
  return keltor::RemovePropValue(lvProxy.get(), lvPropName);
}

KeltorValuePtr CKVIndexedSetProxy::IterPropNamesImpl() {
  KV_PROXIED_OR(nullptr);
  return keltor::IterPropNames(lvProxy.get());
}

KeltorValuePtr CKVIndexedSetProxy::IterPropValuesImpl() {
  KV_PROXIED_OR(nullptr);
  return keltor::IterPropValues(lvProxy.get());
}

KeltorValuePtr CKVIndexedSetProxy::IterPropItemsImpl() {
  KV_PROXIED_OR(nullptr);
  return keltor::IterPropItems(lvProxy.get());
}
