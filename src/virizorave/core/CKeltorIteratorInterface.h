// CKeltorIteratorInterface ("Iterator"): an iterator value: the next item, or the pool's end-of-
// iteration value. A value class T offers it with lvType->AddInterface<CKeltorIteratorImpl<T>>()
// and members named after the operations with the suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorIteratorInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr GetNext(CKeltorValue* lvValue) = 0;
};

template <typename T>
class CKeltorIteratorImpl : public CKeltorIteratorInterface {
 public:
  KeltorValuePtr GetNext(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetNextImpl();
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "Iterator interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
KeltorValuePtr GetNext(CKeltorValue* lvValue);  // nullptr
}  // namespace keltor
