// CKeltorGOStringInterface ("GOString"): a value's text in game-object files, read back by its
// type; CKeltorValue::ToGOString falls back to the value string without it. A value class T offers
// it with lvType->AddInterface<CKeltorGOStringImpl<T>>(), a static FromGOStringImpl and a member
// ToGOStringImpl.
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKVString;
class CParseContext;

class CKeltorGOStringInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr FromGOString(const CParseContext& rContext, const char* szText) = 0;
  virtual KeltorPtr<CKVString> ToGOString(CKeltorValue* lvValue, const CParseContext& rContext) = 0;
};

template <typename T>
class CKeltorGOStringImpl : public CKeltorGOStringInterface {
 public:
  KeltorValuePtr FromGOString(const CParseContext& rContext, const char* szText) override {
    return T::FromGOStringImpl(rContext, szText);
  }
  KeltorPtr<CKVString> ToGOString(CKeltorValue* lvValue, const CParseContext& rContext) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->ToGOStringImpl(rContext);
  }
};
