// CKVQueryExpr_Variable ("QueryExpr_Variable"): a name of the query text looked up, when the query
// runs, in the variable name space it runs with; and its live instance ("QueryExprInst_Variable").
// Each start decides whether the variable can change at all: when the name space cannot report
// changes of it, the current value goes straight into the target and no instance is made; a
// variable that can change gets an instance that listens to the name space's dispatcher.
//
//   KeltorPtr<CKVQueryExpr_Variable> kvX = CKVQueryExpr_Variable::Create(rContext, pPool->GetString("x").get());
#pragma once

#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/query/CKVQueryExpr.h"

class CDispatcher;
class CKeltorMessage;

class CKVQueryExpr_Variable : public CTmplTypedValue<CKVQueryExpr_Variable, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_Variable> Create(const CParseContext& rParseContext, CKVString* kvVarName);

  CKVString* GetVarName() const { return m_kvVarName.get(); }

  // True when the name space is a property list that holds the variable and may report its changes.
  bool MayPropDispatchForVariable(CKeltorValue* kvVarNameSpace);
  // The dispatcher that reports the variable's changes; null when MayPropDispatchForVariable is false.
  CDispatcher* GetPropDispatcherForVariable(CKeltorValue* kvVarNameSpace);
  // The variable's value in the name space; null when it has none.
  KeltorValuePtr ReadValue(CKeltorValue* kvVarNameSpace);
  // Logs that the name space lacks the variable, then lists the name space's values at level 15.
  // kvReporter is named in the message.
  void ReportMissing(CKeltorValue* kvVarNameSpace, const CKeltorValue* kvReporter,
                     const zt::LogSite& site = zt::LogSite());

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // A literal of the variable's value that still prints as the name, unless the variable is
  // missing, null or only describes a type (a CKVTypeWrapper).
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // The variable's value, or the pool's unknown wrapper when it has none.
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // A variable that cannot change is written into the target without an instance; a missing one
  // is reported and the start still succeeds.
  bool StartUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* kvQueryTarget,
                                int32_t nTargetIndex, CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // REQUIRES: the target of the start.
  bool StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* kvQueryTarget,
                               int32_t nTargetIndex = -1) override;
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  // The variable's value; null, silently, when it has none.
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  void WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst* kvExprInst, CKeltorValue* kvSelf,
                     CKeltorValue* kvVarNameSpace, const char* szEdgeLabel, uint32_t nFlags) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override;
  void DestroyValue() override;

 private:
  KeltorPtr<CKVString> m_kvVarName;
};

// Either stopped or listening: after a start it has written the current value and holds at most
// one link, to the name space's dispatcher. A variable missing at start is not listened to.
class CKVQueryExprInst_Variable : public CTmplTypedValue<CKVQueryExprInst_Variable, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the message-target interface.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_Variable> Create(CKeltorPool* pPool, CKVQueryExpr_Variable* kvExpr,
                                                     CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                     CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  bool IsMarkedInstance() const override { return true; }
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  // MessageTarget: a change of the variable in the bound name space becomes the output.
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }
  bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);

 private:
  CKVQueryExpr_Variable* m_kvExpr = nullptr;
  CDispatchTargetLinkedList m_objDispatchList;
};
