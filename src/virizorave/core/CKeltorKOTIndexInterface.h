// CKeltorKOTIndexInterface ("KOTIndex"): an index of objects by their kind of object type. A
// value class T offers it with lvType->AddInterface<CKeltorKOTIndexImpl<T>>() and members named
// after the operations with the suffix "Impl".
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorKOTIndexInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual bool AddObjectToKOTIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvObject) = 0;
  virtual bool RemoveObjectFromKOTIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvObject) = 0;
};

template <typename T>
class CKeltorKOTIndexImpl : public CKeltorKOTIndexInterface {
 public:
  bool AddObjectToKOTIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvObject) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->AddObjectToKOTIndexImpl(nIndex, lvObject);
  }
  bool RemoveObjectFromKOTIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvObject) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->RemoveObjectFromKOTIndexImpl(nIndex, lvObject);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "KOTIndex interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
bool AddObjectToKOTIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvObject);       // false
bool RemoveObjectFromKOTIndex(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvObject);  // false
}  // namespace keltor
