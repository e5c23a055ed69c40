// CKeltorValueStringInterface ("ValueString"): a value written as, and read back from, its value
// string. A value class T offers it with lvType->AddInterface<CKeltorValueStringImpl<T>>() and
// members named after the operations with the suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKVString;
class CParseContext;

class CKeltorValueStringInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr FromValueString(const CParseContext& rContext, CKVString* lvString) = 0;
  virtual KeltorPtr<CKVString> ToValueString(CKeltorValue* lvValue, const CParseContext& rContext) = 0;
};

template <typename T>
class CKeltorValueStringImpl : public CKeltorValueStringInterface {
 public:
  KeltorValuePtr FromValueString(const CParseContext& rContext, CKVString* lvString) override {
    return T::FromValueStringImpl(rContext, lvString);
  }
  KeltorPtr<CKVString> ToValueString(CKeltorValue* lvValue, const CParseContext& rContext) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->ToValueStringImpl(rContext);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "ValueString interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
KeltorPtr<CKVString> ToValueString(CKeltorValue* lvValue, const CParseContext& rContext);  // nullptr
}  // namespace keltor
