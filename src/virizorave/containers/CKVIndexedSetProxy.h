// CKVIndexedSetProxy ("IndexedSetProxy"): an indexed-set value that keeps nothing of its own and
// carries every container, indexed-container, indexed-set and property-list operation out on the
// proxied container. Live queries hand a proxy out at once and choose, replace or detach the
// container behind it later; a proxy used while it has none makes an empty CKVIndexedSet.
//
//   KeltorPtr<CKVIndexedSetProxy> lvProxy = CKVIndexedSetProxy::Create(pPool);
//   lvProxy->AddIndexedValueImpl(lvValue);          // into a set of its own
//   lvProxy->SetProxiedContainer(lvQueryInstance);  // from now on into the instance
//
// The proxy has no dispatcher: observers register on the container through GetPropDispatcher and
// stay there when the container is replaced. It counts the values put in through it
// (m_nProxiedCount), adjusting the count before each forwarded call, whether that call succeeds
// or not.
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CDispatcher;

class CKVIndexedSetProxy : public CTmplTypedValue<CKVIndexedSetProxy, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIndexedSetProxy> Create(CKeltorPool* lpObjPool);

  void DestroyValue() override { m_lvProxiedContainer = nullptr; }
  CZTString ToDebugString() const override;

  bool SetProxiedContainer(CKeltorValue* lvContainer);
  bool ClearProxiedContainer();
  CKeltorValue* GetProxiedContainer() const { return m_lvProxiedContainer.get(); }
  int32_t GetProxiedCount() const { return m_nProxiedCount; }

  // Iterable.
  KeltorValuePtr GetIteratorImpl();
  // Container.
  int32_t GetSizeImpl();
  int32_t GetCountImpl(CKeltorValue* lvValue);
  bool ContainsImpl(CKeltorValue* lvValue);
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  bool ClearImpl();
  // IndexedContainer.
  int32_t GetIndexUpperBoundImpl();
  bool IsValidIndexImpl(int32_t nIndex);
  KeltorValuePtr GetIndexedValueImpl(int32_t nIndex);
  bool SetIndexedValueImpl(int32_t nIndex, CKeltorValue* lvValue);
  int32_t GetIndexImpl(CKeltorValue* lvValue, int32_t nStart, int32_t nEnd);
  // IndexedSet.
  int32_t AddIndexedValueImpl(CKeltorValue* lvValue);
  bool RemoveIndexedValueImpl(int32_t nIndex);
  int32_t ReserveIndexImpl();
  bool ReturnReservedIndexImpl(int32_t nIndex);
  bool FillReservedIndexImpl(int32_t nIndex, CKeltorValue* lvValue);
  bool UnfillReservedIndexImpl(int32_t nIndex);
  // PropList. A non-null pvArg asks for a container to be made when none is proxied.
  bool MayPropDispatchImpl(CKVString*) { return true; }
  CDispatcher* GetPropDispatcherImpl(CKVString* lvPropName, void* pvArg);
  bool HasPropValueImpl(CKVString* lvPropName);
  KeltorValuePtr GetPropValueImpl(CKVString* lvPropName);
  bool SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool RemovePropValueImpl(CKVString* lvPropName);
  KeltorValuePtr IterPropNamesImpl();
  KeltorValuePtr IterPropValuesImpl();
  KeltorValuePtr IterPropItemsImpl();

 private:
  CKeltorValue* GetOrCreateProxiedContainer();
  // The container for a forwarded call; null after a logged check.
  CKeltorValue* Proxied(const zt::LogSite& site = zt::LogSite());

  KeltorValuePtr m_lvProxiedContainer;
  int32_t m_nProxiedCount = 0;
};
