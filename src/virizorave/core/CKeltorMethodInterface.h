// CKeltorMethodInterface ("Method"): a callable value: a call with a receiving value, a variable
// name space and arguments. A value class T offers it with
// lvType->AddInterface<CKeltorMethodImpl<T>>() and members named after the operations with the
// suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorArray;

class CKeltorMethodInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr Call(CKeltorValue* lvValue, CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace,
                              const CKeltorArray& rArgs) = 0;
  virtual bool CanCallToOptimizeQuery(CKeltorValue* lvValue) = 0;
  virtual bool IsCallableOnReplicant(CKeltorValue* lvValue) = 0;
};

template <typename T>
class CKeltorMethodImpl : public CKeltorMethodInterface {
 public:
  KeltorValuePtr Call(CKeltorValue* lvValue, CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace,
                      const CKeltorArray& rArgs) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->CallImpl(lvSelf, lvVarNameSpace, rArgs);
  }
  bool CanCallToOptimizeQuery(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->CanCallToOptimizeQueryImpl();
  }
  bool IsCallableOnReplicant(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->IsCallableOnReplicantImpl();
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "Method interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
KeltorValuePtr Call(CKeltorValue* lvValue, CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace,
                    const CKeltorArray& rArgs);      // nullptr
bool CanCallToOptimizeQuery(CKeltorValue* lvValue);  // false
bool IsCallableOnReplicant(CKeltorValue* lvValue);   // false
}  // namespace keltor
