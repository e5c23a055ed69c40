// CKeltorIndexedContainerInterface ("IndexedContainer"): a container whose items sit at integer
// indexes. A value class T offers it with lvType->AddInterface<CKeltorIndexedContainerImpl<T>>()
// and members named after the operations with the suffix "Impl".
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorIndexedContainerInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  // A container that counts its changes offers GetModificationCountImpl, so that iterators notice a
  // change that keeps the size; -1 means the container does not count.
  virtual int64_t GetModificationCount(CKeltorValue* lvValue) { return (void)lvValue, -1; }
  virtual int32_t GetIndexUpperBound(CKeltorValue* lvValue) = 0;
  virtual bool IsValidIndex(CKeltorValue* lvValue, int32_t nIndex) = 0;
  virtual KeltorValuePtr GetIndexedValue(CKeltorValue* lvValue, int32_t nIndex) = 0;
  virtual bool SetIndexedValue(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) = 0;
  virtual int32_t GetIndex(CKeltorValue* lvValue, CKeltorValue* lvItem, int32_t nStart, int32_t nEnd) = 0;
};

template <typename T>
class CKeltorIndexedContainerImpl : public CKeltorIndexedContainerInterface {
 public:
  int64_t GetModificationCount(CKeltorValue* lvValue) override {
    if constexpr (requires(T * t) { t->GetModificationCountImpl(); })
      return lvValue ? static_cast<T*>(lvValue)->GetModificationCountImpl() : -1;
    else
      return (void)lvValue, -1;
  }
  int32_t GetIndexUpperBound(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return 0;
    return lvReceiver->GetIndexUpperBoundImpl();
  }
  bool IsValidIndex(CKeltorValue* lvValue, int32_t nIndex) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->IsValidIndexImpl(nIndex);
  }
  KeltorValuePtr GetIndexedValue(CKeltorValue* lvValue, int32_t nIndex) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetIndexedValueImpl(nIndex);
  }
  bool SetIndexedValue(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->SetIndexedValueImpl(nIndex, lvNew);
  }
  int32_t GetIndex(CKeltorValue* lvValue, CKeltorValue* lvItem, int32_t nStart, int32_t nEnd) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return -1;
    return lvReceiver->GetIndexImpl(lvItem, nStart, nEnd);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "IndexedContainer interface is not implemented by <lvValue>" and give the
// failure answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
int32_t GetIndexUpperBound(CKeltorValue* lvValue);                                            // 0
bool IsValidIndex(CKeltorValue* lvValue, int32_t nIndex);                                     // false
KeltorValuePtr GetIndexedValue(CKeltorValue* lvValue, int32_t nIndex);                        // nullptr
bool SetIndexedValue(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew);             // false
int32_t GetIndex(CKeltorValue* lvValue, CKeltorValue* lvItem, int32_t nStart, int32_t nEnd);  // -1
}  // namespace keltor
