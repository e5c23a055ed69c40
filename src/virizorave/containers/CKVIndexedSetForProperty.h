// CKVIndexedSetForProperty ("IndexedSetForProperty"): the storage of a variable property. The
// property slot makes one when it is initialised and keeps it for the object's whole life; every
// value of the property lives at a stable index of the set:
//
//   KeltorPtr<CKVIndexedSetForProperty> lvSet = CKVIndexedSetForProperty::Create(pPool, pSlot);
//   int32_t nIndex = lvSet->AddIndexedValueImpl(lvValue);   // restricted; a child when it should be
//
// Beyond an indexed set it restricts every value to the property's type and restriction, makes
// objects that enter a stores-children property children of the owner (and lets them go when they
// leave), remembers which indices came from the definition, and reports through the property
// slot, so that observers of the slot and of its owner hear of every change.
//
// Its indexed-value reports name the owner object as sender and carry the property's name. This
// is the set's first form: keyed object tables, the lookups by key and the type's own script
// methods come later.
#pragma once

#include <cstdint>
#include <vector>

#include "virizorave/containers/CKVIndexedSet.h"

class CZTObject;
class CKVPropDef;
class PropData;

class CKVIndexedSetForProperty : public CTmplTypedValue<CKVIndexedSetForProperty, CKVIndexedSet> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // REQUIRES: pPropData is a variable slot. Only the slot's Init makes these.
  static KeltorPtr<CKVIndexedSetForProperty> Create(CKeltorPool* lpObjPool, PropData* pPropData);
  static int32_t GetNumLiveSets();

  CKVIndexedSetForProperty();
  ~CKVIndexedSetForProperty() override;
  CZTString ToDebugString() const override;
  // Reports go through the property slot; without one, nowhere.
  CDispatcher* GetDispatcher() const override;
  CDispatcher* GetPropDispatcherImpl(CKVString* lvPropName, void* pvArg) override;

  PropData* GetPropData() const { return m_pPropData; }
  CZTObject* GetOwnerObject() const;
  CKVPropDef* GetPropDef() const;

  // Appends the input, or each value of an input indexed set; origin 0 marks them from def.
  bool PopulateValue(int32_t eOrigin, CKeltorValue* lvInputValue);
  // Lets every child go and forgets the slot. Always true.
  bool DetachFromOwner();
  bool MarkFromDef(int32_t nIndex);
  bool MarkNotFromDef(int32_t nIndex);
  bool IsFromDef(int32_t nIndex) const;
  bool MarkAllNotFromDef();

  // Indexed-set operations with restriction and parent links.
  int32_t AddIndexedValueImpl(CKeltorValue* lvValue) override;
  bool SetIndexedValueImpl(int32_t nIndex, CKeltorValue* lvValue) override;
  bool RemoveIndexedValueImpl(int32_t nIndex, bool bDispatchSizeChange = true) override;
  bool FillReservedIndexImpl(int32_t nIndex, CKeltorValue* lvValue) override;
  bool UnfillReservedIndexImpl(int32_t nIndex) override;
  bool ClearImpl() override;

 private:
  // The value to store, or a failure (null, not-implemented, an error).
  KeltorPtr<CKeltorValue> RestrictValue(CKeltorValue* lvInputValue);
  bool AttachChild(CZTObject* lvChild, int32_t nIndex);
  bool DetachChild(CZTObject* lvChild, int32_t nIndex);
  bool StoresChildren() const;
  bool IsObservedThroughSlot() const;
  bool SendThroughSlot(const CKeltorMessage& rMsg);
  // The size report when the size changed, and with bLength the length report when it changed.
  bool ReportSizeAndLength(int32_t nOldSize, int32_t nOldUpperBound, bool bLength);
  // Runs one of the base's operations without its reports.
  template <typename F>
  auto Quietly(F fnOperation) {
    m_bQuiet = true;
    auto result = fnOperation();
    m_bQuiet = false;
    return result;
  }

  PropData* m_pPropData = nullptr;
  // Bit i: the value at index i came from the definition. Bits past the end count as clear.
  std::vector<bool> m_vecFromDef;
  // Set while a base operation runs whose reports this class sends itself.
  bool m_bQuiet = false;
};
