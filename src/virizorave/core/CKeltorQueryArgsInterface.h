// CKeltorQueryArgsInterface ("QueryArgs"): a query instance's arguments, each of which can
// follow its changes. A value class T offers it with
// lvType->AddInterface<CKeltorQueryArgsImpl<T>>() and members named after the operations with
// the suffix "Impl".
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorQueryArgsInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual int32_t GetNumQueryArgs(CKeltorValue* lvValue) = 0;
  virtual bool StartUpdatingQueryArg(CKeltorValue* lvValue, int32_t nArg, CKeltorValue* lvQueryInst) = 0;
  virtual bool StopUpdatingQueryArg(CKeltorValue* lvValue, int32_t nArg, CKeltorValue* lvQueryInst) = 0;
};

template <typename T>
class CKeltorQueryArgsImpl : public CKeltorQueryArgsInterface {
 public:
  int32_t GetNumQueryArgs(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    // 0 like the other counts of the template layer; only the entry point without the kind gives -1.
    if (!lvReceiver) return 0;
    return lvReceiver->GetNumQueryArgsImpl();
  }
  bool StartUpdatingQueryArg(CKeltorValue* lvValue, int32_t nArg, CKeltorValue* lvQueryInst) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->StartUpdatingQueryArgImpl(nArg, lvQueryInst);
  }
  bool StopUpdatingQueryArg(CKeltorValue* lvValue, int32_t nArg, CKeltorValue* lvQueryInst) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->StopUpdatingQueryArgImpl(nArg, lvQueryInst);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "QueryArgs interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
int32_t GetNumQueryArgs(CKeltorValue* lvValue);                                              // -1
bool StartUpdatingQueryArg(CKeltorValue* lvValue, int32_t nArg, CKeltorValue* lvQueryInst);  // false
bool StopUpdatingQueryArg(CKeltorValue* lvValue, int32_t nArg, CKeltorValue* lvQueryInst);   // false
}  // namespace keltor
