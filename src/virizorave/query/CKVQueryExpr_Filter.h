// CKVQueryExpr_Filter ("QueryExpr_Filter"): filter(?{x: condition}, input), the elements of the
// input for which the condition holds with x bound to the element, as a new indexed set; and its
// live instance ("QueryExprInst_Filter"), which runs one condition instance per input element and
// keeps an output set that changes only by the elements whose condition changed.
//
//   KeltorPtr<CKVQueryExpr_Filter> kvFilter =
//       CKVQueryExpr_Filter::Create(rContext, kvUnits.get(), pPool->GetString("u").get(), kvIsAlive.get());
//
// Child indices of the instance: -1 is the input, i >= 0 the condition of element i.
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVIndexedSet;
class CKVIndexedSetBridge;
class CKVIndexedSetProxy;

class CKVQueryExpr_Filter : public CTmplTypedValue<CKVQueryExpr_Filter, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_Filter> Create(const CParseContext& rParseContext, CKVQueryExpr* kvFromExpr,
                                               CKVString* kvVarName, CKVQueryExpr* kvWhereExpr);

  KeltorPtr<CKVQueryExpr> GetFromExpr() const { return m_kvFromExpr; }
  KeltorPtr<CKVString> GetVarName() const { return m_kvVarName; }
  KeltorPtr<CKVQueryExpr> GetWhereExpr() const { return m_kvWhereExpr; }

  // The input, then the condition; the variable name is no child.
  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // Optimises the input and the condition in place and keeps this node.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // Always the indexed-set type.
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // "filter(?{x: condition}, input)" in every form.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  // A condition that fails or is no bool skips its element only; an input that cannot be
  // iterated gives an error value. REQUIRES: kvVarNameSpace is a property list.
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 private:
  KeltorPtr<CKVQueryExpr> m_kvFromExpr;
  KeltorPtr<CKVString> m_kvVarName;
  KeltorPtr<CKVQueryExpr> m_kvWhereExpr;
};

// One input element of a live filter: the element, its running condition and where it sits in
// the output (-1 while it is not there).
class CKVFilterInputData : public CTmplTypedValue<CKVFilterInputData, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVFilterInputData> Create(CKeltorPool* pPool, CKeltorValue* kvInputValue);
  void DestroyValue() override;

  CKeltorValue* GetValue() const { return m_kvValue.get(); }
  void SetValue(CKeltorValue* kvValue) { m_kvValue = kvValue; }
  KeltorPtr<CKVQueryExprInst>* GetWhereChildSlot() { return &m_kvWhereChild; }
  CKVQueryExprInst* GetWhereChild() const { return m_kvWhereChild.get(); }
  CKeltorValue* GetWhereResult() const { return m_kvWhereResult.get(); }
  void SetWhereResult(CKeltorValue* kvResult) { m_kvWhereResult = kvResult; }
  int32_t GetOutputIndex() const { return m_nOutputIndex; }
  void SetOutputIndex(int32_t nOutputIndex) { m_nOutputIndex = nOutputIndex; }

 private:
  KeltorPtr<CKeltorValue> m_kvValue;
  KeltorPtr<CKVQueryExprInst> m_kvWhereChild;
  KeltorPtr<CKeltorValue> m_kvWhereResult;
  int32_t m_nOutputIndex = -1;
};

// Started: the input runs as child -1. Attached (an input adopted): one record per element in the
// record set, and the output proxy published. The instance is itself an indexed set that the
// input's proxy or bridge drives; values cannot be read back through it.
class CKVQueryExprInst_Filter : public CTmplTypedValue<CKVQueryExprInst_Filter, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the indexed-container and indexed-set interfaces.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_Filter> Create(CKeltorPool* pPool, CKVQueryExpr_Filter* kvExpr,
                                                   CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                   CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  // Stopping leaves the records to the input's withdrawal.
  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  // -1 gives the input; i the element of record i, not its condition's result.
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  bool InitOutputProxy(CKeltorValue* kvInput);
  // Stops every condition still running before the records go; always true.
  bool CleanupOutputProxy();
  // The record is in place before the condition starts, so its first result finds it.
  bool StartUpdatingWhereExpr(int32_t nChildIndex, CKeltorValue* kvValue);
  // The index stays reserved until it is returned.
  bool StopUpdatingWhereExpr(int32_t nChildIndex);
  CKVFilterInputData* GetInputData(int32_t nChildIndex);
  CKVIndexedSetProxy* GetOutputProxy() const { return m_kvOutputProxy.get(); }

  // IndexedContainer.
  int32_t GetIndexUpperBoundImpl();
  bool IsValidIndexImpl(int32_t nIndex);
  KeltorValuePtr GetIndexedValueImpl(int32_t nIndex);
  bool SetIndexedValueImpl(int32_t nIndex, CKeltorValue* kvValue);
  int32_t GetIndexImpl(CKeltorValue* kvValue, int32_t nStart, int32_t nEnd);
  // IndexedSet.
  int32_t AddIndexedValueImpl(CKeltorValue* kvValue);
  bool RemoveIndexedValueImpl(int32_t nIndex);
  int32_t ReserveIndexImpl();
  bool ReturnReservedIndexImpl(int32_t nIndex);
  bool FillReservedIndexImpl(int32_t nIndex, CKeltorValue* kvValue) { return StartUpdatingWhereExpr(nIndex, kvValue); }
  bool UnfillReservedIndexImpl(int32_t nIndex) { return StopUpdatingWhereExpr(nIndex); }

 private:
  CKVQueryExpr_Filter* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvFromChild;
  KeltorPtr<CKeltorValue> m_kvInputValue;
  KeltorPtr<CKVIndexedSet> m_kvInputDataIndexedSet;
  KeltorPtr<CKVIndexedSetProxy> m_kvOutputProxy;
  KeltorPtr<CKVIndexedSetBridge> m_kvBridge;
};
