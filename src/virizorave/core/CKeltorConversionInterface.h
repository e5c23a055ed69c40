// CKeltorConversionInterface ("Conversion"): conversion between types. CKeltorValue::ConvertTo asks
// the value's type to convert the value (ConvertTo) and, when that answers the pool's
// not-implemented value, the target type to convert from it (ConvertFrom, type-level). A value
// class T offers it with lvType->AddInterface<CKeltorConversionImpl<T>>(), a member ConvertToImpl
// and a static ConvertFromImpl.
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKVType;

class CKeltorConversionInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr ConvertTo(CKeltorValue* lvValue, CKVType* lvType, CKeltorValue* lvRestriction) = 0;
  virtual KeltorValuePtr ConvertFrom(CKeltorValue* lvValue, CKeltorValue* lvRestriction) = 0;
};

template <typename T>
class CKeltorConversionImpl : public CKeltorConversionInterface {
 public:
  KeltorValuePtr ConvertTo(CKeltorValue* lvValue, CKVType* lvType, CKeltorValue* lvRestriction) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->ConvertToImpl(lvType, lvRestriction);
  }
  // lvValue is the value to convert, of any type: no check.
  KeltorValuePtr ConvertFrom(CKeltorValue* lvValue, CKeltorValue* lvRestriction) override {
    return T::ConvertFromImpl(lvValue, lvRestriction);
  }
};
