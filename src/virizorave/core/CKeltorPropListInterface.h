// CKeltorPropListInterface ("PropList"): named properties of a value, and the dispatchers that
// report their changes. A value class T offers it with
// lvType->AddInterface<CKeltorPropListImpl<T>>() and members named after the operations with the
// suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CDispatcher;
class CKVString;

class CKeltorPropListInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual bool MayPropDispatch(CKeltorValue* lvValue, CKVString* lvPropName) = 0;
  virtual CDispatcher* GetPropDispatcher(CKeltorValue* lvValue, CKVString* lvPropName, void* pvArg) = 0;
  virtual bool HasPropValue(CKeltorValue* lvValue, CKVString* lvPropName) = 0;
  virtual KeltorValuePtr GetPropValue(CKeltorValue* lvValue, CKVString* lvPropName) = 0;
  virtual bool SetPropValue(CKeltorValue* lvValue, CKVString* lvPropName, CKeltorValue* lvNew) = 0;
  virtual bool AddPropValue(CKeltorValue* lvValue, CKVString* lvPropName, CKeltorValue* lvNew) = 0;
  virtual bool RemovePropValue(CKeltorValue* lvValue, CKVString* lvPropName) = 0;
  virtual KeltorValuePtr IterPropNames(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr IterPropValues(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr IterPropItems(CKeltorValue* lvValue) = 0;
};

template <typename T>
class CKeltorPropListImpl : public CKeltorPropListInterface {
 public:
  bool MayPropDispatch(CKeltorValue* lvValue, CKVString* lvPropName) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->MayPropDispatchImpl(lvPropName);
  }
  CDispatcher* GetPropDispatcher(CKeltorValue* lvValue, CKVString* lvPropName, void* pvArg) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetPropDispatcherImpl(lvPropName, pvArg);
  }
  bool HasPropValue(CKeltorValue* lvValue, CKVString* lvPropName) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->HasPropValueImpl(lvPropName);
  }
  KeltorValuePtr GetPropValue(CKeltorValue* lvValue, CKVString* lvPropName) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetPropValueImpl(lvPropName);
  }
  bool SetPropValue(CKeltorValue* lvValue, CKVString* lvPropName, CKeltorValue* lvNew) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->SetPropValueImpl(lvPropName, lvNew);
  }
  bool AddPropValue(CKeltorValue* lvValue, CKVString* lvPropName, CKeltorValue* lvNew) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->AddPropValueImpl(lvPropName, lvNew);
  }
  bool RemovePropValue(CKeltorValue* lvValue, CKVString* lvPropName) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->RemovePropValueImpl(lvPropName);
  }
  KeltorValuePtr IterPropNames(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->IterPropNamesImpl();
  }
  KeltorValuePtr IterPropValues(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->IterPropValuesImpl();
  }
  KeltorValuePtr IterPropItems(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->IterPropItemsImpl();
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "PropList interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
// Quiet without the kind, giving false.
bool MayPropDispatch(CKeltorValue* lvValue, CKVString* lvPropName);
// Quiet without the kind, giving nullptr.
CDispatcher* GetPropDispatcher(CKeltorValue* lvValue, CKVString* lvPropName, void* pvArg);
bool HasPropValue(CKeltorValue* lvValue, CKVString* lvPropName);                       // false
KeltorValuePtr GetPropValue(CKeltorValue* lvValue, CKVString* lvPropName);             // nullptr
bool SetPropValue(CKeltorValue* lvValue, CKVString* lvPropName, CKeltorValue* lvNew);  // false
bool AddPropValue(CKeltorValue* lvValue, CKVString* lvPropName, CKeltorValue* lvNew);  // false
bool RemovePropValue(CKeltorValue* lvValue, CKVString* lvPropName);                    // false
KeltorValuePtr IterPropNames(CKeltorValue* lvValue);                                   // nullptr
KeltorValuePtr IterPropValues(CKeltorValue* lvValue);                                  // nullptr
KeltorValuePtr IterPropItems(CKeltorValue* lvValue);                                   // nullptr
}  // namespace keltor
