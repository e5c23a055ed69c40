// CKeltorRestrictableInterface ("Restrictable"): values checked against a restriction, with the
// type's default restriction type. A value class T offers it with
// lvType->AddInterface<CKeltorRestrictableImpl<T>>() and members named after the operations with
// the suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorPool;

class CKeltorRestrictableInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr GetDefaultRestrictionType(CKeltorPool* pPool) = 0;
  virtual bool MeetsRestriction(CKeltorValue* lvValue, CKeltorValue* lvRestriction) = 0;
};

template <typename T>
class CKeltorRestrictableImpl : public CKeltorRestrictableInterface {
 public:
  KeltorValuePtr GetDefaultRestrictionType(CKeltorPool* pPool) override {
    return T::GetDefaultRestrictionTypeImpl(pPool);
  }
  bool MeetsRestriction(CKeltorValue* lvValue, CKeltorValue* lvRestriction) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->MeetsRestrictionImpl(lvRestriction);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "Restrictable interface is not implemented by <lvValue>" and give the
// failure answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
bool MeetsRestriction(CKeltorValue* lvValue, CKeltorValue* lvRestriction);  // false
}  // namespace keltor
