// CKVQueryTargetFan ("QueryTargetFan"): one live expression instance feeding any number of query
// targets. The instance writes into the fan at index 0; the fan hands the value on to every output
// (a target and its index) and brings an output added later up to date at once:
//
//   KeltorPtr<CKVQueryTargetFan> kvFan = CKVQueryTargetFan::Create(pPool);
//   kvExpr->StartUpdatingQueryTarget(&kvFan->GetExprInst(), kvFan.get(), 0, kvSelf, kvVarNameSpace);
//   kvFan->AddOutputTarget(kvTarget.get(), 3);
//
// A result that is an indexed-set proxy writes into one container only, so the fan points it at a
// set of its own and hands that set to the outputs instead.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/query/CKVQueryExpr.h"

class CKVQueryTargetFan : public CTmplTypedValue<CKVQueryTargetFan, CKeltorValue> {
 public:
  struct COutput {
    KeltorValuePtr m_lvTarget;
    int32_t m_nTargetIndex = 0;
    bool operator==(const COutput& rOther) const {
      return m_lvTarget == rOther.m_lvTarget && m_nTargetIndex == rOther.m_nTargetIndex;
    }
  };
  // By identity, as outputs are compared: a target's own hash code may change while it is held.
  struct COutputHash {
    std::size_t operator()(const COutput& rOutput) const;
  };
  using OutputSet = std::unordered_set<COutput, COutputHash, std::equal_to<COutput>, CKeltorPoolAllocator<COutput>>;

  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the query-target interface.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryTargetFan> Create(CKeltorPool* lpObjPool);

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  // The slot the shared instance is stored in while it runs on this fan.
  KeltorPtr<CKVQueryExprInst>& GetExprInst();
  CKeltorValue* GetValue() const { return m_lvValue.get(); }
  int32_t GetNumOutputs() const { return static_cast<int32_t>(m_setOutputs.size()); }

  // The target receives the current state before it is entered; a refusal enters nothing.
  bool AddOutputTarget(CKeltorValue* lvTarget, int32_t nTargetIndex);
  // Clears the target first when the fan holds a result; a refused clear keeps the entry.
  bool RemoveOutputTarget(CKeltorValue* lvTarget, int32_t nTargetIndex) {
    return RemoveOutput(lvTarget, nTargetIndex, true);
  }
  // The target keeps the value it has.
  bool RemoveOutputTargetWithoutClearing(CKeltorValue* lvTarget, int32_t nTargetIndex) {
    return RemoveOutput(lvTarget, nTargetIndex, false);
  }

  // The query-target interface; index 0 only.
  CKeltorValue* GetQueryTargetValueImpl(int32_t nTargetIndex);
  bool SetQueryTargetValueImpl(int32_t nTargetIndex, CKeltorValue* lvNewValue);
  bool ClearQueryTargetValueImpl(int32_t nTargetIndex);

  // Every output in turn; one that refuses does not stop the others.
  bool SetOutputValue(CKeltorValue* lvOutputValue);
  bool ClearOutputValue();

 private:
  bool RemoveOutput(CKeltorValue* lvTarget, int32_t nTargetIndex, bool bClear);

  KeltorPtr<CKVQueryExprInst> m_lvExprInst;
  KeltorValuePtr m_lvValue;
  KeltorPtr<CKVIndexedSet> m_lvIndexedSet;
  OutputSet m_setOutputs;
};
