// CKeltorQueryStringInterface ("QueryString"): a value's text in query syntax;
// CKeltorValue::ToQueryString falls back to the value string without it. A value class T offers it
// with lvType->AddInterface<CKeltorQueryStringImpl<T>>() and ToQueryStringImpl.
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKVString;
class CParseContext;

class CKeltorQueryStringInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorPtr<CKVString> ToQueryString(CKeltorValue* lvValue, const CParseContext& rContext) = 0;
};

template <typename T>
class CKeltorQueryStringImpl : public CKeltorQueryStringInterface {
 public:
  KeltorPtr<CKVString> ToQueryString(CKeltorValue* lvValue, const CParseContext& rContext) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->ToQueryStringImpl(rContext);
  }
};
