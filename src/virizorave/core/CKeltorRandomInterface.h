// CKeltorRandomInterface ("Random"): random numbers drawn from a generator value. A value class
// T offers it with lvType->AddInterface<CKeltorRandomImpl<T>>() and members named after the
// operations with the suffix "Impl".
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorRandomInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual float GetRandomFloat(CKeltorValue* lvValue) = 0;
  virtual float GetRandomFloatInRange(CKeltorValue* lvValue, float fLow, float fHigh) = 0;
  virtual int32_t GetRandomIntInRange(CKeltorValue* lvValue, int32_t nLow, int32_t nHigh) = 0;
  virtual int64_t GetRandomInt64InRange(CKeltorValue* lvValue, int64_t nLow, int64_t nHigh) = 0;
};

template <typename T>
class CKeltorRandomImpl : public CKeltorRandomInterface {
 public:
  float GetRandomFloat(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return 0.0f;
    return lvReceiver->GetRandomFloatImpl();
  }
  float GetRandomFloatInRange(CKeltorValue* lvValue, float fLow, float fHigh) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return 0.0f;
    return lvReceiver->GetRandomFloatInRangeImpl(fLow, fHigh);
  }
  int32_t GetRandomIntInRange(CKeltorValue* lvValue, int32_t nLow, int32_t nHigh) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return 0;
    return lvReceiver->GetRandomIntInRangeImpl(nLow, nHigh);
  }
  int64_t GetRandomInt64InRange(CKeltorValue* lvValue, int64_t nLow, int64_t nHigh) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return 0;
    return lvReceiver->GetRandomInt64InRangeImpl(nLow, nHigh);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "Random interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
float GetRandomFloat(CKeltorValue* lvValue);                                        // 0.0f
float GetRandomFloatInRange(CKeltorValue* lvValue, float fLow, float fHigh);        // 0.0f
int32_t GetRandomIntInRange(CKeltorValue* lvValue, int32_t nLow, int32_t nHigh);    // 0
int64_t GetRandomInt64InRange(CKeltorValue* lvValue, int64_t nLow, int64_t nHigh);  // 0
}  // namespace keltor
