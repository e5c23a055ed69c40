// CKeltorListInterface ("List"): a list value: its ends, appending and removing items. A value
// class T offers it with lvType->AddInterface<CKeltorListImpl<T>>() and members named after the
// operations with the suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorListInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr GetFirstListItem(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr GetLastListItem(CKeltorValue* lvValue) = 0;
  virtual bool AppendListItem(CKeltorValue* lvValue, CKeltorValue* lvItem) = 0;
  virtual bool RemoveListItem(CKeltorValue* lvValue, CKeltorValue* lvItem) = 0;
};

template <typename T>
class CKeltorListImpl : public CKeltorListInterface {
 public:
  KeltorValuePtr GetFirstListItem(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetFirstListItemImpl();
  }
  KeltorValuePtr GetLastListItem(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetLastListItemImpl();
  }
  bool AppendListItem(CKeltorValue* lvValue, CKeltorValue* lvItem) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->AppendListItemImpl(lvItem);
  }
  bool RemoveListItem(CKeltorValue* lvValue, CKeltorValue* lvItem) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->RemoveListItemImpl(lvItem);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "List interface is not implemented by <lvValue>" and give the failure answer
// noted after each; a null lvValue logs "Called on value (null) of invalid type." instead.
namespace keltor {
KeltorValuePtr GetFirstListItem(CKeltorValue* lvValue);            // nullptr
KeltorValuePtr GetLastListItem(CKeltorValue* lvValue);             // nullptr
bool AppendListItem(CKeltorValue* lvValue, CKeltorValue* lvItem);  // false
bool RemoveListItem(CKeltorValue* lvValue, CKeltorValue* lvItem);  // false
}  // namespace keltor
