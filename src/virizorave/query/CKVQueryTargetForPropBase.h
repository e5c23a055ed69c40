// CKVQueryTargetForPropBase: what a property slot asks of the live query target that feeds it.
// The slot holds one counted target; the target keeps a plain back reference to the slot and
// writes the query's results through it while it is updating.
//
//   lvTarget->SetPropData(pSlot);            // made for the slot
//   lvTarget->StartUpdatingProperty();        // the owner's tree goes live
//   ...
//   lvTarget->ClearPropData();                // the slot lets the feed go
//
// Only the part of the interface the slots call is here; the single- and variable-property
// targets ("QueryTargetForPropSingle", "QueryTargetForPropVar") that derive from it and give it
// its type record come with the live query targets. Until then no slot makes a target itself.
#pragma once

#include "virizorave/core/CKeltorValue.h"

class PropData;

class CKVQueryTargetForPropBase : public CKeltorValue {
 public:
  virtual bool StartUpdatingProperty() = 0;
  virtual bool StopUpdatingProperty() = 0;
  virtual bool IsUpdating() const = 0;

  PropData* GetPropData() const { return m_pPropData; }
  void SetPropData(PropData* pPropData) { m_pPropData = pPropData; }
  // The slot no longer listens: a result that arrives later is dropped.
  void ClearPropData() { m_pPropData = nullptr; }

 private:
  PropData* m_pPropData = nullptr;
};
