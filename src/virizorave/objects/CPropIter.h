// CPropIter: walks the elements of one list property of one object, in index order, skipping
// holes, and adds, removes and clears elements on the way:
//
//   for (CPropIter it(pObject, CLASS_SPEC, EP_UNITS); it.IsValidIndex(); it.Advance())
//     Use(it.GetValue());
//
// The upper bound is taken at the start and refreshed only by AddValue and Rewind: elements that
// other code adds during a walk are not visited. The iterator keeps the slot's owner alive.
//
// CIterObjectPropValues: visits every value of every property of one object in property order,
// a single slot once at index -1 (its null value included), a list slot at each element, and
// tells whether the value is a child held there or a reference to an object held elsewhere:
//
//   for (CIterObjectPropValues it(pObject); !it.IsEnd(); ++it)
//     if (it.IsObjectRef()) Follow(it.GetValue());
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"
#include "ztcommon/ZTLogSite.h"

class CClassSpecification;
class CKeltorPool;
class CKeltorValue;
class CZTObject;
class PropData;

// A counted reference to a slot: the slot lives as long as its owning object.
class CPropDataRef {
 public:
  CPropDataRef() = default;
  explicit CPropDataRef(PropData* pPropData);
  CPropDataRef(const CPropDataRef& rOther) : CPropDataRef(rOther.m_pPropData) {}
  CPropDataRef& operator=(const CPropDataRef& rOther);
  ~CPropDataRef();

  PropData* get() const { return m_pPropData; }
  PropData* operator->() const { return m_pPropData; }
  explicit operator bool() const { return m_pPropData != nullptr; }

 private:
  PropData* m_pPropData = nullptr;
};

class CPropIter {
 public:
  explicit CPropIter(PropData* pPropData);
  // The property a native class expects at nIndex; without it the iterator has no slot.
  CPropIter(CZTObject* pObject, const CClassSpecification* pClass, int32_t nIndex);

  // The slot is there and holds list storage.
  bool IsValid() const;
  // The loop condition: the current index is an element of the slot.
  bool IsValidIndex() const;
  // To the next element; false at the upper bound, where the index then stays.
  bool Advance();
  // Null after a message for a hole.
  CKeltorValue* GetValue() const;
  int32_t GetIndex(CKeltorValue* lvValue) const;
  // Moves to the value, or to the end when it is absent.
  bool FindValue(CKeltorValue* lvValue);
  // The index stays, so the next Advance continues after the removed place.
  bool RemoveValue();
  // Appends; the position stays and the new element is reached later in this walk.
  bool AddValue(CKeltorValue* lvValue, int32_t& rnIndex);
  bool Clear();
  bool Rewind();
  int32_t GetSize() const;
  bool IsEmpty() const;
  CKeltorPool* GetPool() const;
  int32_t GetCurrentIndex() const { return m_nLastIndex; }
  int32_t GetUpperBound() const { return m_nUpperBound; }

 private:
  bool HasSlot(const zt::LogSite& site = zt::LogSite()) const;

  CPropDataRef m_ipPropData;
  int32_t m_nLastIndex = -1;
  int32_t m_nUpperBound = 0;
};

class CIterObjectPropValues {
 public:
  explicit CIterObjectPropValues(CZTObject* pObject);

  CIterObjectPropValues& operator++();
  bool operator==(const CIterObjectPropValues& rOther) const {
    return m_ipPropData.get() == rOther.m_ipPropData.get() && m_nIndex == rOther.m_nIndex &&
           m_lvValue.get() == rOther.m_lvValue.get();
  }
  bool IsEnd() const { return !m_ipPropData && m_nIndex == -1 && !m_lvValue; }

  PropData* GetPropData() const { return m_ipPropData.get(); }
  int32_t GetIndex() const { return m_nIndex; }
  CKeltorValue* GetValue() const { return m_lvValue.get(); }
  // The value is an object whose parent link names exactly this slot and index.
  bool IsChildObject() const;
  // The value is an object held elsewhere.
  bool IsObjectRef() const;

 private:
  bool Advance();
  bool AdvancePropertyOnce();
  bool IsIndexTooLarge() const;
  void UpdatePropValue();
  void SetEnd();

  CPropDataRef m_ipPropData;
  int32_t m_nIndex = -1;
  KeltorPtr<CKeltorValue> m_lvValue;
};
