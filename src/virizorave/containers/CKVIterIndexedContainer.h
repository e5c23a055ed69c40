// CKVIterIndexedContainer: walks a value with the IndexedContainer interface by index, from 0 up to
// the container's upper bound, skipping indices that hold nothing:
//
//   KeltorPtr<CKVIterIndexedContainer> lvIter = CKVIterIndexedContainer::Create(pPool, lvSet);
//   for (KeltorValuePtr lv = lvIter->GetNext(); lv && !lv->IsEndOfIter(); lv = lvIter->GetNext()) ...
//
// A walk stops with a logged message and null results when the container changes under it: its
// size differs from the size at the start, or, for a container that counts its changes, the count
// moved (which also catches one item removed and another inserted between two steps).
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVIterIndexedContainer : public CTmplTypedValue<CKVIterIndexedContainer, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterIndexedContainer> Create(CKeltorPool* lpObjPool, CKeltorValue* lvIndexedContainer);

  CZTString ToDebugString() const override;
  void DestroyValue() override { m_lvIndexedContainer = nullptr; }

  KeltorValuePtr GetIteratorImpl() { return KeltorValuePtr(this); }
  KeltorValuePtr GetNextImpl();

  int32_t GetLastIndex() const { return m_nLastIndex; }
  bool IsFinished() const { return !m_lvIndexedContainer; }

 private:
  static int64_t GetModificationCountOf(CKeltorValue* lvContainer);

  KeltorPtr<CKeltorValue> m_lvIndexedContainer;
  int32_t m_nLastIndex = -1;
  int32_t m_nInitialSize = -1;
  int64_t m_nInitialModCount = -1;
};
