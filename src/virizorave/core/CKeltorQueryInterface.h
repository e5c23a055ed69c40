// CKeltorQueryInterface ("Query"): a query value: its live instances, their optimisation and the
// analysis of results. A value class T offers it with
// lvType->AddInterface<CKeltorQueryImpl<T>>() and members named after the operations with the
// suffix "Impl".
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKVType;
class CKeltorArray;
class CQueryOptimizer;

class CKeltorQueryInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr CreateQueryInstance(CKeltorValue* lvValue, CKeltorValue* lvTarget, int32_t nTargetIndex,
                                             const CKeltorArray& rArgs) = 0;
  virtual bool OptimizeQuery(CKeltorValue* lvValue, CQueryOptimizer* pOptimizer, CKVType* lvSelfType,
                             CKeltorValue* lvVarNameSpace) = 0;
  virtual KeltorValuePtr AnalyzeQueryResult(CKeltorValue* lvValue, CKeltorValue* lvArg0, CKeltorValue* lvArg1,
                                            CKeltorValue* lvArg2) = 0;
};

template <typename T>
class CKeltorQueryImpl : public CKeltorQueryInterface {
 public:
  KeltorValuePtr CreateQueryInstance(CKeltorValue* lvValue, CKeltorValue* lvTarget, int32_t nTargetIndex,
                                     const CKeltorArray& rArgs) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->CreateQueryInstanceImpl(lvTarget, nTargetIndex, rArgs);
  }
  bool OptimizeQuery(CKeltorValue* lvValue, CQueryOptimizer* pOptimizer, CKVType* lvSelfType,
                     CKeltorValue* lvVarNameSpace) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return false;
    return lvReceiver->OptimizeQueryImpl(pOptimizer, lvSelfType, lvVarNameSpace);
  }
  KeltorValuePtr AnalyzeQueryResult(CKeltorValue* lvValue, CKeltorValue* lvArg0, CKeltorValue* lvArg1,
                                    CKeltorValue* lvArg2) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->AnalyzeQueryResultImpl(lvArg0, lvArg1, lvArg2);
  }
};

// Entry points: the operation of lvValue's type (or a super type) called with lvValue. Without
// the kind they log "Query interface is not implemented by <lvValue>" and give the failure
// answer noted after each; a null lvValue logs "Called on value (null) of invalid type."
// instead.
namespace keltor {
KeltorValuePtr CreateQueryInstance(CKeltorValue* lvValue, CKeltorValue* lvTarget, int32_t nTargetIndex,
                                   const CKeltorArray& rArgs);  // nullptr
bool OptimizeQuery(CKeltorValue* lvValue, CQueryOptimizer* pOptimizer, CKVType* lvSelfType,
                   CKeltorValue* lvVarNameSpace);  // false
KeltorValuePtr AnalyzeQueryResult(CKeltorValue* lvValue, CKeltorValue* lvArg0, CKeltorValue* lvArg1,
                                  CKeltorValue* lvArg2);  // nullptr
}  // namespace keltor
