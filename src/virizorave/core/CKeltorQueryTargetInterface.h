// CKeltorQueryTargetInterface ("QueryTarget"): a value that keeps the results of queries aimed
// at it, by target index. A value class T offers it with
// lvType->AddInterface<CKeltorQueryTargetImpl<T>>() and members named after the operations with
// the suffix "Impl".
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorQueryTargetInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual CKeltorValue* GetQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex) = 0;
  virtual bool SetQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) = 0;
  virtual bool ClearQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex) = 0;
};

template <typename T>
class CKeltorQueryTargetImpl : public CKeltorQueryTargetInterface {
 public:
  CKeltorValue* GetQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->GetQueryTargetValueImpl(nIndex);
  }
  bool SetQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->SetQueryTargetValueImpl(nIndex, lvNew);
  }
  bool ClearQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->ClearQueryTargetValueImpl(nIndex);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "QueryTarget interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
CKeltorValue* GetQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex);              // nullptr
bool SetQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex, CKeltorValue* lvNew);  // false
bool ClearQueryTargetValue(CKeltorValue* lvValue, int32_t nIndex);                     // false
}  // namespace keltor
