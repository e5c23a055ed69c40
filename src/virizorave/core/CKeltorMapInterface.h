// CKeltorMapInterface ("Map"): a map from key values to values. A value class T offers it with
// lvType->AddInterface<CKeltorMapImpl<T>>() and members named after the operations with the
// suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorMapInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual bool HasKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey) = 0;
  virtual KeltorValuePtr GetKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey) = 0;
  virtual bool SetKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey, CKeltorValue* lvNew) = 0;
  virtual bool RemoveKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey) = 0;
  virtual KeltorValuePtr IterKeys(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr IterKeyedValues(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr IterKeyedItems(CKeltorValue* lvValue) = 0;
};

template <typename T>
class CKeltorMapImpl : public CKeltorMapInterface {
 public:
  bool HasKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->HasKeyedItemImpl(lvKey);
  }
  KeltorValuePtr GetKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetKeyedItemImpl(lvKey);
  }
  bool SetKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey, CKeltorValue* lvNew) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->SetKeyedItemImpl(lvKey, lvNew);
  }
  bool RemoveKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->RemoveKeyedItemImpl(lvKey);
  }
  KeltorValuePtr IterKeys(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->IterKeysImpl();
  }
  KeltorValuePtr IterKeyedValues(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->IterKeyedValuesImpl();
  }
  KeltorValuePtr IterKeyedItems(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->IterKeyedItemsImpl();
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "Map interface is not implemented by <lvValue>" and give the failure answer
// noted after each; a null lvValue logs "Called on value (null) of invalid type." instead.
namespace keltor {
bool HasKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey);                       // false
KeltorValuePtr GetKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey);             // nullptr
bool SetKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey, CKeltorValue* lvNew);  // false
bool RemoveKeyedItem(CKeltorValue* lvValue, CKeltorValue* lvKey);                    // false
KeltorValuePtr IterKeys(CKeltorValue* lvValue);                                      // nullptr
KeltorValuePtr IterKeyedValues(CKeltorValue* lvValue);                               // nullptr
KeltorValuePtr IterKeyedItems(CKeltorValue* lvValue);                                // nullptr
}  // namespace keltor
