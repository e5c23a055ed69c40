#include "virizorave/query/CQueryExprChain.h"

#include "virizorave/query/CKVQueryExprJunction.h"
#include "virizorave/query/CKVQueryExpr_And.h"
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"
#include "virizorave/query/CKVQueryExpr_Or.h"

namespace {

CKVQueryExprJunction* AsJunction(CKVQueryExpr* kvExpr) {
  if (auto* kvAnd = KeltorCast<CKVQueryExpr_And>(kvExpr)) return kvAnd;
  if (auto* kvOr = KeltorCast<CKVQueryExpr_Or>(kvExpr)) return kvOr;
  return nullptr;
}

// The left side of an operator node whose sides are both set; null for anything else, which is
// then evaluated or printed as a whole.
CKVQueryExpr* ChainLeftOf(CKVQueryExpr* kvExpr) {
  if (auto* kvOp = KeltorCast<CKVQueryExpr_BinaryOp>(kvExpr))
    return kvOp->GetRightChildExpr() ? kvOp->GetLeftChildExpr() : nullptr;
  if (CKVQueryExprJunction* kvJunction = AsJunction(kvExpr))
    return kvJunction->GetRightExpr() ? kvJunction->GetLeftExpr() : nullptr;
  return nullptr;
}

std::vector<CKVQueryExpr*> CollectSpine(CKVQueryExpr*& rkvExpr) {
  std::vector<CKVQueryExpr*> vecSpine;
  while (CKVQueryExpr* kvLeft = ChainLeftOf(rkvExpr)) {
    vecSpine.push_back(rkvExpr);
    rkvExpr = kvLeft;
  }
  return vecSpine;
}

}  // namespace

namespace QueryExprChain {

KeltorValuePtr EvaluateLeft(CKVQueryExpr* kvExpr, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) {
  CKVQueryExpr* kvLeaf = kvExpr;
  const std::vector<CKVQueryExpr*> vecSpine = CollectSpine(kvLeaf);
  KeltorValuePtr kvValue = kvLeaf->Evaluate(kvSelf, kvVarNameSpace);
  for (auto it = vecSpine.rbegin(); it != vecSpine.rend(); ++it) {
    if (auto* kvOp = KeltorCast<CKVQueryExpr_BinaryOp>(*it))
      kvValue = kvOp->EvaluateWithLeft(std::move(kvValue), kvSelf, kvVarNameSpace);
    else
      kvValue = AsJunction(*it)->EvaluateWithLeft(std::move(kvValue), kvSelf, kvVarNameSpace);
  }
  return kvValue;
}

bool LeftToExprString(CKVQueryExpr* kvExpr, CZTString& rStrExpr, int32_t eType) {
  CKVQueryExpr* kvLeaf = kvExpr;
  const std::vector<CKVQueryExpr*> vecSpine = CollectSpine(kvLeaf);
  CZTString strText;
  if (!kvLeaf->ToExprString(strText, eType)) return false;
  for (auto it = vecSpine.rbegin(); it != vecSpine.rend(); ++it) {
    bool bAppended;
    if (auto* kvOp = KeltorCast<CKVQueryExpr_BinaryOp>(*it))
      bAppended = kvOp->AppendRightText(strText, eType);
    else
      bAppended = AsJunction(*it)->AppendRightText(strText, eType);
    if (!bAppended) return false;
    if ((*it)->IsParenthesized()) {
      CZTString strWrapped;
      strWrapped.reserve(strText.size() + 2);
      strWrapped += '(';
      strWrapped += strText;
      strWrapped += ')';
      strText = std::move(strWrapped);
    }
  }
  rStrExpr = std::move(strText);
  return true;
}

void ReleaseChildren(KeltorPtr<CKVQueryExpr>& kvLeft, KeltorPtr<CKVQueryExpr>& kvRight) {
  std::vector<KeltorPtr<CKVQueryExpr>> vecPending;
  vecPending.push_back(std::move(kvLeft));
  vecPending.push_back(std::move(kvRight));
  kvLeft = nullptr;
  kvRight = nullptr;
  while (!vecPending.empty()) {
    KeltorPtr<CKVQueryExpr> kvNode = std::move(vecPending.back());
    vecPending.pop_back();
    if (!kvNode || kvNode->DataGetRefCount() != 1) continue;
    // Only this pointer holds the node: its children move here before it goes.
    if (auto* kvOp = KeltorCast<CKVQueryExpr_BinaryOp>(kvNode.get()))
      kvOp->TakeChildren(vecPending);
    else if (CKVQueryExprJunction* kvJunction = AsJunction(kvNode.get()))
      kvJunction->TakeChildren(vecPending);
  }
}

}  // namespace QueryExprChain
