// CKVQueryExpr_Find ("QueryExpr_Find"): find(?{x: condition}, input), the last element of the
// input for which the condition holds with x bound to the element, or null; and its live
// instance ("QueryExprInst_Find"), which runs one condition instance per input element and
// outputs the passing element of the highest index. The twin of CKVQueryExpr_Filter.
//
//   KeltorPtr<CKVQueryExpr_Find> kvFind =
//       CKVQueryExpr_Find::Create(rContext, kvUnits.get(), pPool->GetString("u").get(), kvIsLeader.get());
//
// Child indices of the instance: -1 is the input, i >= 0 the condition of element i.
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVIndexedSet;
class CKVIndexedSetBridge;
class CKVIndexedSetProxy;

class CKVQueryExpr_Find : public CTmplTypedValue<CKVQueryExpr_Find, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_Find> Create(const CParseContext& rParseContext, CKVQueryExpr* kvFromExpr,
                                             CKVString* kvVarName, CKVQueryExpr* kvWhereExpr);

  KeltorPtr<CKVQueryExpr> GetFromExpr() const { return m_kvFromExpr; }
  KeltorPtr<CKVString> GetVarName() const { return m_kvVarName; }
  KeltorPtr<CKVQueryExpr> GetWhereExpr() const { return m_kvWhereExpr; }

  // The input, then the condition; the variable name is no child.
  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // Optimises the input and the condition in place and keeps this node.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  // The type that a condition x.instanceOf(T) guarantees, else what the input's property stores,
  // else unknown.
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // "find(?{x: condition}, input)" in every form.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  // A condition that fails or is no bool skips its element only; an input that cannot be
  // iterated gives the not-implemented value. REQUIRES: kvVarNameSpace is a property list.
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

  // The type or object definition a condition x.instanceOf(T) guarantees; the null value for any
  // other condition.
  KeltorValuePtr AnalyzeInstanceOfWhereExpr(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

 private:
  KeltorPtr<CKVQueryExpr> m_kvFromExpr;
  KeltorPtr<CKVString> m_kvVarName;
  KeltorPtr<CKVQueryExpr> m_kvWhereExpr;
};

// One input element of a live find: the element, its running condition and whether its last
// result was true.
class CKVFindInputData : public CTmplTypedValue<CKVFindInputData, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVFindInputData> Create(CKeltorPool* pPool, CKeltorValue* kvInputValue);
  void DestroyValue() override;

  CKeltorValue* GetValue() const { return m_kvValue.get(); }
  void SetValue(CKeltorValue* kvValue) { m_kvValue = kvValue; }
  KeltorPtr<CKVQueryExprInst>* GetWhereChildSlot() { return &m_kvWhereChild; }
  CKVQueryExprInst* GetWhereChild() const { return m_kvWhereChild.get(); }
  CKeltorValue* GetWhereResult() const { return m_kvWhereResult.get(); }
  void SetWhereResult(CKeltorValue* kvResult) { m_kvWhereResult = kvResult; }
  bool IsFiltered() const { return m_bFiltered; }
  void SetFiltered(bool bFiltered) { m_bFiltered = bFiltered; }

 private:
  KeltorPtr<CKeltorValue> m_kvValue;
  KeltorPtr<CKVQueryExprInst> m_kvWhereChild;
  KeltorPtr<CKeltorValue> m_kvWhereResult;
  bool m_bFiltered = false;
};

// Started: the input runs as child -1. Attached (an input adopted): one record per element in the
// record set, and the output is the passing element of the highest index or the null value. The instance is itself an
// indexed set that the input's proxy or bridge drives; values cannot be read back through it.
class CKVQueryExprInst_Find : public CTmplTypedValue<CKVQueryExprInst_Find, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the indexed-container and indexed-set interfaces.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_Find> Create(CKeltorPool* pPool, CKVQueryExpr_Find* kvExpr,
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

  bool InitOutput(CKeltorValue* kvInput);
  // Stops every condition still running before the records go; always true.
  bool CleanupOutput();
  bool NotifyValueFiltered(int32_t nChildIndex, CKVFindInputData* kvInputData);
  bool NotifyValueUnfiltered(int32_t nChildIndex);
  // The record is in place before the condition starts, so its first result finds it.
  bool StartUpdatingWhereExpr(int32_t nChildIndex, CKeltorValue* kvValue);
  // The index stays reserved until it is returned.
  bool StopUpdatingWhereExpr(int32_t nChildIndex);
  CKVFindInputData* GetInputData(int32_t nChildIndex);
  int32_t GetFoundIndex() const { return m_nFoundIndex; }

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
  CKVQueryExpr_Find* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvFromChild;
  KeltorPtr<CKeltorValue> m_kvInputValue;
  KeltorPtr<CKVIndexedSet> m_kvInputDataIndexedSet;
  KeltorPtr<CKVIndexedSetBridge> m_kvBridge;
  int32_t m_nFoundIndex = -1;
};
