// CQueryOptimizer: asks every query of one module, once, to optimise itself, right after the
// module's definitions are processed. It rewrites nothing: the expression nodes replace
// themselves (OptimizeExpression); the optimiser gives them a way to ask for another try when
// another top-level query may still supply what they lack, and a statistics hook.
//
//   CQueryOptimizer objOptimizer(pNameSpace);
//   if (!objOptimizer.OptimizeModule()) ...   // the load is abandoned
#pragma once

#include "virizorave/core/CKeltorValue.h"

class CKVPropList;
class CKVQueryExpr;
class CNameSpace;

class CQueryOptimizer {
 public:
  explicit CQueryOptimizer(CNameSpace* pNameSpace) : m_pNameSpace(pNameSpace) {}
  CQueryOptimizer(const CQueryOptimizer&) = delete;
  CQueryOptimizer& operator=(const CQueryOptimizer&) = delete;

  // The four passes in order; false at the first that fails (what ran stays optimised).
  bool OptimizeModule();
  // Sweeps the module's query values while a sweep leaves fewer of them asking again.
  bool OptimizeTopLevelQueries();
  bool OptimizeDefQueries();
  bool OptimizeInstQueries();
  bool OptimizeTemplateQueries();

  // Always true. Honoured only in the top-level pass.
  bool NotifyHighPriorityExpressionFailedToOptimize(CKVQueryExpr* kvExpr, CKeltorValue* kvSelf,
                                                    CKeltorValue* kvVarNameSpace);
  // Records nothing; always true.
  bool RecordStatsForOptimizedQueryExpr(CKVQueryExpr* kvExpr);

 private:
  const char* GetModuleNameCStr() const;

  CNameSpace* m_pNameSpace = nullptr;
  KeltorPtr<CKVPropList> m_kvModule;
  bool m_bOptimizeAgain = false;
};
