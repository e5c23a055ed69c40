// CKVQueryExpr_PropRef ("QueryExpr_PropRef"): one property step of the query text, base.name: the
// value of the property of whatever the base expression produces. Its live instance
// ("QueryExprInst_PropRef") listens to the base value's dispatcher for that one property and turns
// the property's change, added and removed messages into output changes:
//
//   KeltorPtr<CKVQueryExpr_PropRef> kvRef = CKVQueryExpr_PropRef::Create(rContext, kvBase.get(), kvName.get());
//   kvRef->StartUpdatingQueryTarget(&kvInst, kvTarget, 0, kvSelf, kvVarNameSpace);
//
// A property that is missing while the pool's runnable starts is reported once, after the start,
// through the pool's table of unresolved queries, and only when no later base value resolved it;
// outside that window it is logged at once.
#pragma once

#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/query/CKVQueryExpr.h"

class CDispatcher;
class CKeltorMessage;

class CKVQueryExpr_PropRef : public CTmplTypedValue<CKVQueryExpr_PropRef, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_PropRef> Create(const CParseContext& rParseContext, CKVQueryExpr* kvBaseExpr,
                                                CKVString* kvPropName);

  CKVQueryExpr* GetBaseExpr() const { return m_kvBaseExpr.get(); }
  CKVString* GetPropName() const { return m_kvPropName.get(); }

  // Whether the property of that base value may change: the value keeps the property in a list
  // that reports its changes.
  bool MayPropDispatchForBaseValue(CKeltorValue* kvBaseValue);
  // The dispatcher of that base value for the property, whether or not the value has it now;
  // made on demand when bCreate is set.
  CDispatcher* GetPropDispatcherForBaseValue(CKeltorValue* kvBaseValue, bool bCreate);

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // The base is replaced by its optimised form in place. A literal base whose property cannot
  // change folds to a literal of the property that still prints as base.name; a literal base
  // without the property keeps this node, after a message.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // The property's definition, object definition or type when the base is an object of a known
  // definition; the pool's unknown wrapper otherwise.
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  // A missing property gives an error value; nothing is logged.
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override;
  void DestroyValue() override;

 private:
  KeltorPtr<CKVQueryExpr> m_kvBaseExpr;
  KeltorPtr<CKVString> m_kvPropName;
};

class CKVQueryExprInst_PropRef : public CTmplTypedValue<CKVQueryExprInst_PropRef, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the message-target interface.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_PropRef> Create(CKeltorPool* pPool, CKVQueryExpr_PropRef* kvExpr,
                                                    CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                    CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  // The base delivers its value as child 0, at once or later.
  bool StartUpdatingQueryTarget() override;
  // Stops the base only: a base that withdraws its value unsubscribes this instance and clears
  // its output through ClearChildValue.
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  // A value equal to the current base changes nothing; another one moves the subscription and
  // replaces the output without clearing it first; the null value clears it.
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  // REQUIRES: the previous base value was cleared.
  bool SetBaseValue(CKeltorValue* kvBaseValue);
  bool ClearBaseValue(bool bResetValue);
  bool ClearBaseValueAndResetValue() { return ClearBaseValue(true); }
  CKeltorValue* GetBaseValue() const { return m_kvBaseValue.get(); }

  // MessageTarget.
  bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

 private:
  CKVQueryExpr_PropRef* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvBaseExprInst;
  KeltorPtr<CKeltorValue> m_kvBaseValue;
  // At most one link: to the base value's dispatcher for the property.
  CDispatchTargetLinkedList m_objDispatchList;
};
