// CKeltorScriptInterface ("Script"): script types: their script-type name and the parse of
// script sources (type-level), and a script value's parse context, source list and script
// properties. A value class T offers it with lvType->AddInterface<CKeltorScriptImpl<T>>() and
// members named after the operations with the suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKVString;
class CKeltorPool;
class CParseContext;

// The parse context of a value whose type is not a script type.
const CParseContext& KeltorDefaultParseContext();

class CKeltorScriptInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorPtr<CKVString> GetScriptType(CKeltorPool* pPool) = 0;
  virtual KeltorValuePtr ParseScript(const CParseContext& rContext, CKeltorValue* lvSource) = 0;
  virtual const CParseContext& GetScriptParseContext(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr GetScriptSourceList(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr IterScriptPropNames(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr IterScriptProperties(CKeltorValue* lvValue) = 0;
};

template <typename T>
class CKeltorScriptImpl : public CKeltorScriptInterface {
 public:
  KeltorPtr<CKVString> GetScriptType(CKeltorPool* pPool) override { return T::GetScriptTypeImpl(pPool); }
  KeltorValuePtr ParseScript(const CParseContext& rContext, CKeltorValue* lvSource) override {
    return T::ParseScriptImpl(rContext, lvSource);
  }
  const CParseContext& GetScriptParseContext(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return KeltorDefaultParseContext();
    return lvReceiver->GetScriptParseContextImpl();
  }
  KeltorValuePtr GetScriptSourceList(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetScriptSourceListImpl();
  }
  KeltorValuePtr IterScriptPropNames(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->IterScriptPropNamesImpl();
  }
  KeltorValuePtr IterScriptProperties(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->IterScriptPropertiesImpl();
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "Script interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
const CParseContext& GetScriptParseContext(CKeltorValue* lvValue);  // KeltorDefaultParseContext()
KeltorValuePtr GetScriptSourceList(CKeltorValue* lvValue);          // nullptr
KeltorValuePtr IterScriptPropNames(CKeltorValue* lvValue);          // nullptr
KeltorValuePtr IterScriptProperties(CKeltorValue* lvValue);         // nullptr
}  // namespace keltor
