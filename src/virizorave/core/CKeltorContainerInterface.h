// CKeltorContainerInterface ("Container"): a value that holds others: its size, occurrences and
// membership. A value class T offers it with lvType->AddInterface<CKeltorContainerImpl<T>>() and
// members named after the operations with the suffix "Impl".
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKVType;

class CKeltorContainerInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual int32_t GetSize(CKeltorValue* lvValue) = 0;
  virtual int32_t GetCount(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual bool Contains(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual bool ContainsValueOfType(CKeltorValue* lvValue, CKVType* lvType) = 0;
  virtual bool Clear(CKeltorValue* lvValue) = 0;
};

template <typename T>
class CKeltorContainerImpl : public CKeltorContainerInterface {
 public:
  int32_t GetSize(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return 0;
    return lvReceiver->GetSizeImpl();
  }
  int32_t GetCount(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return 0;
    return lvReceiver->GetCountImpl(lvOther);
  }
  bool Contains(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->ContainsImpl(lvOther);
  }
  bool ContainsValueOfType(CKeltorValue* lvValue, CKVType* lvType) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->ContainsValueOfTypeImpl(lvType);
  }
  bool Clear(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->ClearImpl();
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "Container interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
int32_t GetSize(CKeltorValue* lvValue);                            // 0
int32_t GetCount(CKeltorValue* lvValue, CKeltorValue* lvOther);    // 0
bool Contains(CKeltorValue* lvValue, CKeltorValue* lvOther);       // false
bool ContainsValueOfType(CKeltorValue* lvValue, CKVType* lvType);  // false
bool Clear(CKeltorValue* lvValue);                                 // false
}  // namespace keltor
