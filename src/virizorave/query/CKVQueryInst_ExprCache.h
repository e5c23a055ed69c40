// CKVQueryInst_ExprCache ("QueryInst_ExprCache"): the live call of a query written as an
// expression. It evaluates nothing itself: it collects the argument values and, once all are
// there, joins its target to the cache's fan for its self, name space and arguments, from which
// the target receives the result directly.
//
//   KeltorPtr<CKVQueryInst_ExprCache> kvInst =
//       CKVQueryInst_ExprCache::Create(pPool, kvTarget.get(), 0, kvCache.get(), kvArgs.get());
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/query/CKVQueryExprCache.h"
#include "virizorave/query/CKVQueryInst.h"

class CKVQueryInst_ExprCache : public CTmplTypedValue<CKVQueryInst_ExprCache, CKVQueryInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // kvArgs may be null: a query without arguments.
  static KeltorPtr<CKVQueryInst_ExprCache> Create(CKeltorPool* pPool, CKeltorValue* kvQueryTarget,
                                                  int32_t nTargetIndex, CKVQueryExprCache* kvExprCache,
                                                  CKeltorValue* kvArgs);

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetArgValue(int32_t nArgIndex) override;
  // A changed value while attached moves the target to another fan without clearing it.
  bool SetArgValue(int32_t nArgIndex, CKeltorValue* kvValue) override;
  // A cleared value while attached withdraws the target, clearing it.
  bool ClearArgValue(int32_t nArgIndex) override;
  CZTString GetDebugQueryString() override;
  bool HasQueryTreeChildren(CKeltorValue*) override { return true; }
  void WalkQueryTree(CQueryTreeWalker& rWalker, CKeltorValue* kvCallInst) override;

  bool StartUpdatingViaCache();
  bool StopUpdatingViaCache();
  bool IsAttached() const { return m_bAttached; }

 private:
  bool CheckArgIndex(int32_t nArgIndex, const zt::LogSite& site = zt::LogSite());

  KeltorPtr<CKVQueryExprCache> m_kvExprCache;
  KeltorValuePtr m_kvArgs;
  CKeltorArray m_arrArgs;
  int32_t m_nNumArgsSet = 0;
  // Between a registration with the cache and its withdrawal.
  bool m_bAttached = false;
};
