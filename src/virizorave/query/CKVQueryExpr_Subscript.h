// CKVQueryExpr_Subscript ("QueryExpr_Subscript"): base[key], the item of a map under a key or of an
// indexed container at an integer index. Its live instance ("QueryExprInst_Subscript") runs the
// base and the key as children 0 and 1 and, while it holds both, listens to the base value's
// dispatcher so that the item under its key arriving, changing or going reaches the output
// without a new lookup:
//
//   KeltorPtr<CKVQueryExpr_Subscript> kvSub = CKVQueryExpr_Subscript::Create(rContext, kvBase, kvKey);
//   kvSub->StartUpdatingQueryTarget(&kvInst, kvTarget, 0, kvSelf, kvVarNameSpace);
//
// A failed lookup is the query author's error, not a check: the instance records it, clears its
// output and reports success.
#pragma once

#include "virizorave/dispatch/CDispatchTargetLinkedList.h"
#include "virizorave/query/CKVQueryExpr.h"

class CDispatcher;
class CKeltorMessage;

class CKVQueryExpr_Subscript : public CTmplTypedValue<CKVQueryExpr_Subscript, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_Subscript> Create(const CParseContext& rParseContext, CKVQueryExpr* kvBaseExpr,
                                                  CKVQueryExpr* kvKeyExpr);

  CKVQueryExpr* GetBaseExpr() const { return m_kvBaseExpr.get(); }
  CKVQueryExpr* GetKeyExpr() const { return m_kvKeyExpr.get(); }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // Two literal operands fold to a literal that still prints as the subscript; a missing item
  // fails the optimisation. Otherwise the operands are replaced by their optimised forms.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  // A failed lookup gives an error value.
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 private:
  // The item of a folded pair; null after a message.
  KeltorValuePtr FoldItem(CKeltorValue* kvBaseValue, CKeltorValue* kvKeyValue);

  KeltorPtr<CKVQueryExpr> m_kvBaseExpr;
  KeltorPtr<CKVQueryExpr> m_kvKeyExpr;
};

class CKVQueryExprInst_Subscript : public CTmplTypedValue<CKVQueryExprInst_Subscript, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the message-target interface.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_Subscript> Create(CKeltorPool* pPool, CKVQueryExpr_Subscript* kvExpr,
                                                      CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                      CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  bool StartUpdatingQueryTarget() override;
  // Stops the key, then the base; their withdrawals clear the output.
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  // A changed base or key passes through a state without it: the output is cleared first.
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  // REQUIRES for the setters: the previous value was cleared.
  bool SetBaseValue(CKeltorValue* kvBaseValue);
  bool ClearBaseValue();
  bool SetKeyValue(CKeltorValue* kvKeyValue);
  bool ClearKeyValue();
  bool UpdateOutputValue();
  bool StartReceivingMessagesFromBaseValue();
  bool StopReceivingMessagesFromBaseValue();

  // MessageTarget.
  bool HandleMessageImpl(CDispatcher* pDispatcher, const CKeltorMessage* pMsg);
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }

 private:
  // Stops whichever children still run; false when a stop failed (logged).
  bool StopChildren();

  CKVQueryExpr_Subscript* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvBaseChild;
  KeltorPtr<CKVQueryExprInst> m_kvKeyChild;
  // Only a value with the map or the indexed-container interface is kept.
  KeltorValuePtr m_kvBaseValue;
  KeltorValuePtr m_kvKeyValue;
  // At most one link: to the base value's dispatcher, while both values are held.
  CDispatchTargetLinkedList m_objDispatchList;
};
