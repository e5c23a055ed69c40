// CKeltorStreamingInterface ("Streaming"): a value streamed by one routine that both writes and
// reads, into an empty value its type makes. A value class T offers it with
// lvType->AddInterface<CKeltorStreamingImpl<T>>() and members named after the operations with
// the suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorPool;
class CKeltorStream;

class CKeltorStreamingInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr CreateEmptyValue(CKeltorPool* pPool) = 0;
  virtual bool ApplyStream(CKeltorValue* lvValue, CKeltorStream& rStream) = 0;
};

template <typename T>
class CKeltorStreamingImpl : public CKeltorStreamingInterface {
 public:
  KeltorValuePtr CreateEmptyValue(CKeltorPool* pPool) override { return T::CreateEmptyValueImpl(pPool); }
  bool ApplyStream(CKeltorValue* lvValue, CKeltorStream& rStream) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->ApplyStreamImpl(rStream);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "Streaming interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
bool ApplyStream(CKeltorValue* lvValue, CKeltorStream& rStream);  // false
}  // namespace keltor
