// Left-nested operator chains (a + b + c + ..., a AND b AND ...) walked as one loop: a text of
// 100,000 terms makes a tree 100,000 levels deep on its left side, which must evaluate, print and
// be released without one call per term. The binary-operator and junction nodes use these
// helpers for their left side; right sides are bounded by the parser's nesting limit.
#pragma once

#include <vector>

#include "virizorave/query/CKVQueryExpr.h"

namespace QueryExprChain {

// The value of kvExpr, evaluating the operator nodes along its left side bottom-up.
KeltorValuePtr EvaluateLeft(CKVQueryExpr* kvExpr, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);
// The text of kvExpr (ToExprString), written bottom-up along its left side.
bool LeftToExprString(CKVQueryExpr* kvExpr, CZTString& rStrExpr, int32_t eType);
// Drops both children; operator nodes only this one holds are taken apart first, so the release
// never nests.
void ReleaseChildren(KeltorPtr<CKVQueryExpr>& kvLeft, KeltorPtr<CKVQueryExpr>& kvRight);

}  // namespace QueryExprChain
