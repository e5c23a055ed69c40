// CKVQueryExpr_PropPath ("QueryExpr_PropPath"): a chain of two or more property steps of the query
// text, base.a.b.c, and its live instance ("QueryExprInst_PropPath"). One instance follows the
// whole chain: it keeps the value reached before each step and listens to that value's dispatcher
// for the step's property, so a change at one step re-walks only that step and the ones after it.
//
//   std::vector<KeltorPtr<CKVString>> vecNames{pPool->GetPropName("a"), pPool->GetPropName("b")};
//   KeltorPtr<CKVQueryExpr_PropPath> kvPath = CKVQueryExpr_PropPath::Create(rContext, kvBase.get(), vecNames);
//   kvPath->StartUpdatingQueryTarget(&kvInst, kvTarget, 0, kvSelf, kvVarNameSpace);
//
// The optimiser folds the steps whose values cannot change into a literal that still prints as the
// part of the path it stands for, so a live instance watches only the dynamic tail.
#pragma once

#include <vector>

#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/query/CKVQueryExpr.h"

class CDispatcher;
class CKeltorMessage;

class CKVQueryExpr_PropPath : public CTmplTypedValue<CKVQueryExpr_PropPath, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // REQUIRES: two or more names (one name is a property reference).
  static KeltorPtr<CKVQueryExpr_PropPath> Create(const CParseContext& rParseContext, CKVQueryExpr* kvBaseExpr,
                                                 const std::vector<KeltorPtr<CKVString>>& rVecPropNames);

  CKVQueryExpr* GetBaseExpr() const { return m_kvBaseExpr.get(); }
  int32_t GetPropNameCount() const { return m_nPropNameCount; }
  KeltorPtr<CKVString> GetPropName(int32_t nIndex);

  // As for a property reference, for the name of step nPropName.
  bool MayPropDispatchForBaseValue(CKeltorValue* kvBaseValue, int32_t nPropName);
  CDispatcher* GetPropDispatcherForBaseValue(CKeltorValue* kvBaseValue, int32_t nPropName, bool bCreate);

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // Folds the constant front of the chain: all of it to a literal, all but one step to a property
  // reference on a literal, otherwise this node with a literal base and fewer names. A constant
  // value without the next property keeps the node after a message.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  // A missing property gives an error value; nothing is logged.
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

  // The name of step nIndex without a reference. REQUIRES: 0 <= nIndex < GetPropNameCount().
  CKVString* PropNameAt(int32_t nIndex) const { return static_cast<CKVString*>(m_arrPropNames[nIndex]); }

 private:
  // The literal's value walked through the steps from 0 while none can change.
  KeltorPtr<CKVQueryExpr> FoldConstantFront(CKeltorValue* kvLiteralValue);

  KeltorPtr<CKVQueryExpr> m_kvBaseExpr;
  int32_t m_nPropNameCount = -1;
  CKeltorValue** m_arrPropNames = nullptr;
};

// Child indices: 0 is the base's value; 1 to N-1 the values the instance reaches itself (entry i
// holds the value step i reads from); N the last property, which is the output. The stored
// entries always form a prefix, each linked to its dispatcher for its step's name.
class CKVQueryExprInst_PropPath : public CTmplTypedValue<CKVQueryExprInst_PropPath, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the message-target interface.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_PropPath> Create(CKeltorPool* pPool, CKVQueryExpr_PropPath* kvExpr,
                                                     CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                     CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  bool StartUpdatingQueryTarget() override;
  // Stops the base only: its withdrawal clears the chain and the output.
  bool StopUpdatingQueryTarget() override;
  // Only child 0 belongs to the outside world.
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  // Walks from step nChildIndex to the end; a new value leaves the output in place until the walk
  // sets it again, the null value clears it.
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override { return ClearChildValue(nChildIndex, true); }
  // Forgets step nChildIndex and every later one; the output is cleared only with bResetValue.
  bool ClearChildValue(int32_t nChildIndex, bool bResetValue);
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  // The first stored entry equal to the value, or -1.
  int32_t GetBaseValueIndex(CKeltorValue* kvBaseValue);
  CKeltorValue* GetBaseValue(int32_t nIndex) const {
    return m_arrBaseValues && nIndex >= 0 && nIndex < m_nBaseValueCount ? m_arrBaseValues[nIndex] : nullptr;
  }

  // MessageTarget: routed by the message's owner, so a value met at two steps updates the first.
  bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

 private:
  KeltorPtr<CKVQueryExpr_PropPath> m_kvExpr;
  KeltorPtr<CKVQueryExprInst> m_kvBaseExprInst;
  int32_t m_nBaseValueCount = 0;
  CKeltorValue** m_arrBaseValues = nullptr;
  CDispatchTargetLinkedList m_objDispatchList;
};
