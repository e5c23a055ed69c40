// CKeltorDefaultInterface ("Default"): the default value of a type, type-level only; read through
// CKVType::GetDefaultValue. A value class T offers it with
// lvType->AddInterface<CKeltorDefaultImpl<T>>() and a static GetDefaultValueImpl.
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorPool;

class CKeltorDefaultInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr GetDefaultValue(CKeltorPool* pPool, CKeltorValue* lvRestriction) = 0;
};

template <typename T>
class CKeltorDefaultImpl : public CKeltorDefaultInterface {
 public:
  KeltorValuePtr GetDefaultValue(CKeltorPool* pPool, CKeltorValue* lvRestriction) override {
    return T::GetDefaultValueImpl(pPool, lvRestriction);
  }
};
