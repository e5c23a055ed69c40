// CKeltorLinkedListInterface ("LinkedList"): a linked list, whose items are item values that
// stay put while the list changes. A value class T offers it with
// lvType->AddInterface<CKeltorLinkedListImpl<T>>() and members named after the operations with
// the suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorLinkedListInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr GetLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvSearched) = 0;
  virtual KeltorValuePtr GetFirstLinkedListItem(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr GetLastLinkedListItem(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr InsertBeforeLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem,
                                                    CKeltorValue* lvNew) = 0;
  virtual KeltorValuePtr InsertAfterLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem,
                                                   CKeltorValue* lvNew) = 0;
  virtual bool EraseLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem) = 0;
  virtual bool SetLinkedListItemValue(CKeltorValue* lvValue, CKeltorValue* lvItem, CKeltorValue* lvNew) = 0;
};

template <typename T>
class CKeltorLinkedListImpl : public CKeltorLinkedListInterface {
 public:
  KeltorValuePtr GetLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvSearched) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetLinkedListItemImpl(lvSearched);
  }
  KeltorValuePtr GetFirstLinkedListItem(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetFirstLinkedListItemImpl();
  }
  KeltorValuePtr GetLastLinkedListItem(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetLastLinkedListItemImpl();
  }
  KeltorValuePtr InsertBeforeLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem, CKeltorValue* lvNew) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->InsertBeforeLinkedListItemImpl(lvItem, lvNew);
  }
  KeltorValuePtr InsertAfterLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem, CKeltorValue* lvNew) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->InsertAfterLinkedListItemImpl(lvItem, lvNew);
  }
  bool EraseLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->EraseLinkedListItemImpl(lvItem);
  }
  bool SetLinkedListItemValue(CKeltorValue* lvValue, CKeltorValue* lvItem, CKeltorValue* lvNew) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->SetLinkedListItemValueImpl(lvItem, lvNew);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "LinkedList interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
KeltorValuePtr GetLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvSearched);                            // nullptr
KeltorValuePtr GetFirstLinkedListItem(CKeltorValue* lvValue);                                                 // nullptr
KeltorValuePtr GetLastLinkedListItem(CKeltorValue* lvValue);                                                  // nullptr
KeltorValuePtr InsertBeforeLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem, CKeltorValue* lvNew);  // nullptr
KeltorValuePtr InsertAfterLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem, CKeltorValue* lvNew);   // nullptr
bool EraseLinkedListItem(CKeltorValue* lvValue, CKeltorValue* lvItem);                                        // false
bool SetLinkedListItemValue(CKeltorValue* lvValue, CKeltorValue* lvItem, CKeltorValue* lvNew);                // false
}  // namespace keltor
