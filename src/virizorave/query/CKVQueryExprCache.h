// CKVQueryExprCache ("QueryExprCache"): the expression and argument names of a query written as an
// expression, and one live evaluation (a CKVQueryTargetFan) per distinct self value, variable name
// space and argument values, shared by every live call with those inputs:
//
//   KeltorPtr<CKVQueryExprCache> kvCache = CKVQueryExprCache::Create(pPool, kvExpr.get(), kvArgNames.get());
//   kvCache->StartUpdatingQueryTarget(kvQueryInst, arrArgs);   // the caller's target joins a fan
//   kvCache->ChangeQueryTargetArgs(kvQueryInst, arrOld, arrNew);  // moves it without a clear
#pragma once

#include <cstdint>
#include <unordered_map>

#include "virizorave/context/CKeltorPoolAllocator.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/query/CKVQueryTargetFan.h"

class CKVQueryInst;

class CKVQueryExprCache : public CTmplTypedValue<CKVQueryExprCache, CKeltorValue> {
 public:
  // Self, variable name space (either may be null) and argument values.
  struct CFanKey {
    KeltorValuePtr m_kvSelf;
    KeltorValuePtr m_kvVarNameSpace;
    CKeltorArray m_arrArgs;
  };
  struct CFanKeyHash {
    std::size_t operator()(const CFanKey& rKey) const;
  };
  struct CFanKeyEqual {
    bool operator()(const CFanKey& rA, const CFanKey& rB) const;
  };
  using FanMap = std::unordered_map<CFanKey, KeltorPtr<CKVQueryTargetFan>, CFanKeyHash, CFanKeyEqual,
                                    CKeltorPoolAllocator<std::pair<const CFanKey, KeltorPtr<CKVQueryTargetFan>>>>;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // kvArgNames: an indexed container of name strings, in argument order.
  static KeltorPtr<CKVQueryExprCache> Create(CKeltorPool* pPool, CKVQueryExpr* kvExpr, CKeltorValue* kvArgNames);

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  CKVQueryExpr* GetExpr() const { return m_kvExpr.get(); }
  CKeltorValue* GetArgNames() const { return m_kvArgNames.get(); }
  int32_t GetNumFans() const { return static_cast<int32_t>(m_mapFans.size()); }

  // Only while no fan runs the expression.
  bool OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);
  bool StartUpdatingQueryTarget(CKVQueryInst* kvQueryInst, const CKeltorArray& rArrArgs);
  // The fan stops its expression and goes when its last output leaves.
  bool StopUpdatingQueryTarget(CKVQueryInst* kvQueryInst, const CKeltorArray& rArrArgs, bool bClear = true);
  // The target keeps its old value until the new fan writes, so it never sees a clear between.
  bool ChangeQueryTargetArgs(CKVQueryInst* kvQueryInst, const CKeltorArray& rArrOldArgs,
                             const CKeltorArray& rArrNewArgs);
  CKVQueryTargetFan* GetOrCreateFan(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace, const CKeltorArray& rArrArgs);
  // The fan of these inputs, or null.
  CKVQueryTargetFan* FindFan(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace, const CKeltorArray& rArrArgs);
  void WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryInst* kvQueryInst, const CKeltorArray& rArrArgs);

 private:
  bool StopFan(FanMap::iterator itFan);

  KeltorPtr<CKVQueryExpr> m_kvExpr;
  KeltorValuePtr m_kvArgNames;
  FanMap m_mapFans;
};

namespace keltor {
// An array of its own with the same elements: copies of a CKeltorArray share their slots.
CKeltorArray CloneArray(const CKeltorArray& rArray);
}  // namespace keltor
