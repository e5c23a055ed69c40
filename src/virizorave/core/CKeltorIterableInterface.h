// CKeltorIterableInterface ("Iterable"): a value that hands out iterators over its items. A
// value class T offers it with lvType->AddInterface<CKeltorIterableImpl<T>>() and members named
// after the operations with the suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorIterableInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr GetIterator(CKeltorValue* lvValue) = 0;
};

template <typename T>
class CKeltorIterableImpl : public CKeltorIterableInterface {
 public:
  KeltorValuePtr GetIterator(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetIteratorImpl();
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "Iterable interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
KeltorValuePtr GetIterator(CKeltorValue* lvValue);  // nullptr
}  // namespace keltor
