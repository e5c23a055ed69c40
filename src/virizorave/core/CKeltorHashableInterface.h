// CKeltorHashableInterface ("Hashable"): a value's hash code; CKeltorValue::GetHashCode falls back
// to the value's address without it. A value class T offers it with
// lvType->AddInterface<CKeltorHashableImpl<T>>() and GetHashCodeImpl.
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorHashableInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual int32_t GetHashCode(CKeltorValue* lvValue) = 0;
};

template <typename T>
class CKeltorHashableImpl : public CKeltorHashableInterface {
 public:
  int32_t GetHashCode(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return 0;
    return lvReceiver->GetHashCodeImpl();
  }
};
