// CKeltorIndexedSetInterface ("IndexedSet"): an indexed container that chooses the index of what
// it is given, and can hold an index back for a value to come. A value class T offers it with
// lvType->AddInterface<CKeltorIndexedSetImpl<T>>() and members named after the operations with
// the suffix "Impl".
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorIndexedSetInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual int32_t AddIndexedValue(CKeltorValue* lvValue, CKeltorValue* lvNew) = 0;
  virtual bool RemoveIndexedValue(CKeltorValue* lvValue, int32_t nIndex) = 0;
  virtual int32_t ReserveIndex(CKeltorValue* lvValue) = 0;
  virtual bool ReturnReservedIndex(CKeltorValue* lvValue, int32_t nIndex) = 0;
  virtual bool FillReservedIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) = 0;
  virtual bool UnfillReservedIndex(CKeltorValue* lvValue, int32_t nIndex) = 0;
};

template <typename T>
class CKeltorIndexedSetImpl : public CKeltorIndexedSetInterface {
 public:
  int32_t AddIndexedValue(CKeltorValue* lvValue, CKeltorValue* lvNew) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return -1;
    return lvReceiver->AddIndexedValueImpl(lvNew);
  }
  bool RemoveIndexedValue(CKeltorValue* lvValue, int32_t nIndex) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->RemoveIndexedValueImpl(nIndex);
  }
  int32_t ReserveIndex(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return -1;
    return lvReceiver->ReserveIndexImpl();
  }
  bool ReturnReservedIndex(CKeltorValue* lvValue, int32_t nIndex) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->ReturnReservedIndexImpl(nIndex);
  }
  bool FillReservedIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->FillReservedIndexImpl(nIndex, lvNew);
  }
  bool UnfillReservedIndex(CKeltorValue* lvValue, int32_t nIndex) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->UnfillReservedIndexImpl(nIndex);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "IndexedSet interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
int32_t AddIndexedValue(CKeltorValue* lvValue, CKeltorValue* lvNew);                 // -1
bool RemoveIndexedValue(CKeltorValue* lvValue, int32_t nIndex);                      // false
int32_t ReserveIndex(CKeltorValue* lvValue);                                         // -1
bool ReturnReservedIndex(CKeltorValue* lvValue, int32_t nIndex);                     // false
bool FillReservedIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew);  // false
bool UnfillReservedIndex(CKeltorValue* lvValue, int32_t nIndex);                     // false
}  // namespace keltor
