// CIterChildObjects: a forward walk over the child objects of one object, the objects it owns
// through its properties: property IDs in ascending order, inside a variable property its indexes
// in ascending order. Values that are no objects, holes, and objects a property only refers to
// (their parent link points elsewhere) are skipped.
//
//   for (CIterChildObjects it(lvObject); it != CIterChildObjects::End(); ++it)
//     it->RecursiveInit();
//
// The walk keeps no snapshot: each step reads the slot as it is then. It holds the owner of the
// current slot and the current child, so both stay alive while it stands on them. A failure on
// the way is logged and ends the walk, so a loop up to End() always ends.
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"

class CZTObject;
class PropData;

class CIterChildObjects {
 public:
  // The end position.
  CIterChildObjects() = default;
  // On the object's first child, or at the end.
  explicit CIterChildObjects(CZTObject* pObject);
  CIterChildObjects(const CIterChildObjects& rOther);
  CIterChildObjects& operator=(const CIterChildObjects& rOther);
  ~CIterChildObjects();

  // The shared end value every finished walk compares equal to.
  static const CIterChildObjects& End();

  CIterChildObjects& operator++();
  // The same slot and index; the current child takes no part.
  bool operator==(const CIterChildObjects& rOther) const {
    return m_ipPropData == rOther.m_ipPropData && m_nIndex == rOther.m_nIndex;
  }
  // REQUIRES: not at the end.
  CZTObject* operator*() const { return m_lvChild.get(); }
  CZTObject* operator->() const { return m_lvChild.get(); }

  PropData* GetPropData() const { return m_ipPropData; }
  // -1 for a single property.
  int32_t GetIndex() const { return m_nIndex; }

 private:
  bool Advance();
  bool AdvancePropertyOnce();
  bool UpdateChild();
  bool IsIndexTooLarge(int32_t nIndex) const;
  bool IsAtChildOrEnd() const;
  void SetToEnd();
  // Holds the slot's owner for as long as the walk stands on the slot.
  void SetPropData(PropData* pPropData);

  PropData* m_ipPropData = nullptr;
  int32_t m_nIndex = -1;
  KeltorPtr<CZTObject> m_lvChild;
};
