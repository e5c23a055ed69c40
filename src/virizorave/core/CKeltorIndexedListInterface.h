// CKeltorIndexedListInterface ("IndexedList"): an indexed container whose items move up or down
// as others are inserted or erased. A value class T offers it with
// lvType->AddInterface<CKeltorIndexedListImpl<T>>() and members named after the operations with
// the suffix "Impl".
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorIndexedListInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual bool InsertIndexedListItem(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) = 0;
  virtual bool EraseIndexedListItem(CKeltorValue* lvValue, int32_t nIndex) = 0;
};

template <typename T>
class CKeltorIndexedListImpl : public CKeltorIndexedListInterface {
 public:
  bool InsertIndexedListItem(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->InsertIndexedListItemImpl(nIndex, lvNew);
  }
  bool EraseIndexedListItem(CKeltorValue* lvValue, int32_t nIndex) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->EraseIndexedListItemImpl(nIndex);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "IndexedList interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
bool InsertIndexedListItem(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew);  // false
bool EraseIndexedListItem(CKeltorValue* lvValue, int32_t nIndex);                        // false
}  // namespace keltor
