// CKVIndexedSet: a container with stable integer indices ("IndexedSet" to scripts). A value keeps
// its index until it is removed; freed indices come back oldest first; an index can be reserved
// before its value is known and filled later. Live queries keep their results here and follow
// each other through the set's messages.
//
//   KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(pPool);
//   int32_t nIndex = lvSet->AddIndexedValueImpl(lvValue);     // 0
//   int32_t nSlot = lvSet->ReserveIndexImpl();                // 1, holds nothing yet
//   lvSet->FillReservedIndexImpl(nSlot, lvOther);             // reported as added
//
// Index states below the upper bound ("length"): valid (holds a value), free (queued for reuse)
// or reserved (neither). Every change is made first and then reported, in a fixed order that the
// live queries rely on:
//   add / fill:            added, size, [length]        remove / unfill:  removed, size, [length]
//   set on a valid index:  set (nothing when equal)     reserve / return: [length]
//   clear:                 the removals from index 0 up, then size and length from before the clear
// Nothing is built when nobody listens.
#pragma once

#include <cstdint>

#include "virizorave/core/CFreeIndexRing.h"
#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorArray;

class CKVIndexedSet : public CTmplTypedValue<CKVIndexedSet, CKeltorValue>, public CDispatcher {
 public:
  static constexpr int32_t INITIAL_CAPACITY = 16;
  // Indices at or above this are refused: a set this large is a fault, not a workload.
  static constexpr int32_t MAX_CAPACITY = 1 << 26;
  // The type's property-name IDs of "length" and "size".
  static constexpr int32_t kPropID_length = 0;
  static constexpr int32_t kPropID_size = 1;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIndexedSet> Create(CKeltorPool* lpObjPool);

  ~CKVIndexedSet() override;
  void DestroyValue() override;
  CZTString ToDebugString() const override;
  CDispatcher* GetDispatcher() const override { return const_cast<CKVIndexedSet*>(this); }
  CKeltorValue* GetOwner() const override { return const_cast<CKVIndexedSet*>(this); }

  // Changes since creation that added or removed an index's value or reservation; walks compare it.
  int64_t GetModificationCountImpl() const { return m_nModCount; }

  // Iterable: walks the valid indices upwards.
  KeltorValuePtr GetIteratorImpl();

  // Container.
  int32_t GetSizeImpl() const { return m_nUpperBoundElement - m_nNumReserved - m_ringInvalid.GetCount(); }
  int32_t GetCountImpl(CKeltorValue* lvValue);
  bool ContainsImpl(CKeltorValue* lvValue) { return GetIndexImpl(lvValue, 0, -1) != -1; }
  bool ContainsValueOfTypeImpl(CKVType* lvType);
  virtual bool ClearImpl();

  // IndexedContainer.
  int32_t GetIndexUpperBoundImpl() const { return m_nUpperBoundElement; }
  bool IsValidIndexImpl(int32_t nIndex) const {
    return nIndex >= 0 && nIndex < m_nUpperBoundElement && m_arrElements[nIndex] != nullptr;
  }
  KeltorValuePtr GetIndexedValueImpl(int32_t nIndex);
  virtual bool SetIndexedValueImpl(int32_t nIndex, CKeltorValue* lvValue);
  int32_t GetIndexImpl(CKeltorValue* lvValue, int32_t nStart, int32_t nEnd);

  // IndexedSet.
  virtual int32_t AddIndexedValueImpl(CKeltorValue* lvValue);
  virtual bool RemoveIndexedValueImpl(int32_t nIndex, bool bDispatchSizeChange = true);
  virtual int32_t ReserveIndexImpl();
  virtual bool ReturnReservedIndexImpl(int32_t nIndex);
  virtual bool FillReservedIndexImpl(int32_t nIndex, CKeltorValue* lvValue);
  virtual bool UnfillReservedIndexImpl(int32_t nIndex);

  // PropList: "length" and "size".
  bool MayPropDispatchImpl(CKVString*) { return true; }
  virtual CDispatcher* GetPropDispatcherImpl(CKVString* lvPropName, void* pvArg);
  bool HasPropValueImpl(CKVString* lvPropName);
  KeltorValuePtr GetPropValueImpl(CKVString* lvPropName);
  bool SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool RemovePropValueImpl(CKVString* lvPropName);
  KeltorValuePtr IterPropNamesImpl();
  KeltorValuePtr IterPropValuesImpl();
  KeltorValuePtr IterPropItemsImpl();

  // Script method "remove" (value): true when the lowest equal value went, false when none is held.
  KeltorValuePtr BuiltinMethod_removeValue(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinMethod_removeValue(CKeltorValue* lvValue);

 protected:
  bool CreateElements(CKeltorPool* lpObjPool);
  // Reports go wherever GetDispatcher points, so that a set whose changes are told through
  // another dispatcher only overrides GetDispatcher.
  bool IsObserved() const;
  bool DispatchToTargets(const CKeltorMessage& rMsg);

 private:
  // The queries, the method "remove" and "length" and "size" by ID.
  static bool BindBuiltins(CKVType* lvType);
  int32_t GetNextInvalidIndex();
  int32_t ObtainIndex(CKeltorValue* lvValue);
  bool ReleaseIndex(int32_t nIndex);
  bool EnsureCapacity(int32_t nNeeded);
  void ReleaseStorage();
  // The SIZE and LENGTH reports that close a change; false when one failed (logged).
  bool ReportSize(int32_t nOldSize, int32_t nNewSize, const char* szExpr);
  bool ReportLength(int32_t nOldUpperBound, const char* szExpr);

  int32_t m_nNumReserved = 0;
  int32_t m_nCapacity = 0;
  // One slot per index up to the capacity, in pool memory; a valid index holds one reference.
  CKeltorValue** m_arrElements = nullptr;
  int32_t m_nUpperBoundElement = 0;
  // The free indices in the order they were freed, in pool memory of one slot per index.
  CFreeIndexRing m_ringInvalid;
  int64_t m_nModCount = 0;
};
