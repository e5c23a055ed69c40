// CKeltorAsymmetricStreamingInterface ("AsymmetricStreaming"): a value written by itself and
// read back by its type. A value class T offers it with
// lvType->AddInterface<CKeltorAsymmetricStreamingImpl<T>>() and members named after the
// operations with the suffix "Impl".
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorStream;

class CKeltorAsymmetricStreamingInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr ReadFromStream(CKeltorStream& rStream) = 0;
  virtual bool WriteToStream(CKeltorValue* lvValue, CKeltorStream& rStream) = 0;
};

template <typename T>
class CKeltorAsymmetricStreamingImpl : public CKeltorAsymmetricStreamingInterface {
 public:
  KeltorValuePtr ReadFromStream(CKeltorStream& rStream) override { return T::ReadFromStreamImpl(rStream); }
  bool WriteToStream(CKeltorValue* lvValue, CKeltorStream& rStream) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->WriteToStreamImpl(rStream);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "AsymmetricStreaming interface is not implemented by <lvValue>" and give the
// failure answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
bool WriteToStream(CKeltorValue* lvValue, CKeltorStream& rStream);  // false
}  // namespace keltor
