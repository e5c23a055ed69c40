// CKVQueryExpr_Map ("QueryExpr_Map"): map(?{x: sub}, input), the sub-expression applied to every
// element of an input collection, each element bound to the variable in a name space of its own;
// the results form an indexed set. Its live instance ("QueryExprInst_Map") keeps one live
// sub-expression per element of the input indexed set and hands its target an indexed-set proxy
// at once; the elements arrive through the reserved-index protocol, either straight from the
// producer of a proxied input or through a bridge over a plain indexed set:
//
//   producer's call                map instance
//   ReserveIndex                   reserves the same index in the output proxy
//   FillReservedIndex (i, v)       record, name space and sub-expression instance for v at i
//   SetIndexedValue (i, v)         rebinds child i's variable to v
//   UnfillReservedIndex (i)        stops child i; its output index stays reserved
//   ReturnReservedIndex (i)        gives i back to the output proxy
//   AddIndexedValue / RemoveIndexedValue   reserve + fill / unfill + return
//
// An element at input index i is at output index i; the output index is filled only while the
// element's sub-expression has a value. The instance is written to, not read: its container
// reads log "Not implemented" (consumers read the output proxy).
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVIndexedSet;
class CKVIndexedSetBridge;
class CKVIndexedSetProxy;

class CKVQueryExpr_Map : public CTmplTypedValue<CKVQueryExpr_Map, CKVQueryExpr> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExpr_Map> Create(const CParseContext& rParseContext, CKVString* kvVarName,
                                            CKVQueryExpr* kvInput, CKVQueryExpr* kvSubExpr);

  CKVString* GetVarName() const { return m_kvVarName.get(); }
  CKVQueryExpr* GetInputExpr() const { return m_kvInput.get(); }
  CKVQueryExpr* GetSubExpr() const { return m_kvSubExpr.get(); }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // The sub-expression is optimised with the variable standing for an unknown value; a failure
  // leaves the node unchanged.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  // A new indexed set of the values of the elements whose sub-expression did not fail.
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 private:
  bool CheckFields(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace, const zt::LogSite& site = zt::LogSite());

  KeltorPtr<CKVString> m_kvVarName;
  KeltorPtr<CKVQueryExpr> m_kvInput;
  KeltorPtr<CKVQueryExpr> m_kvSubExpr;
};

// What a live map keeps for one element ("MapChildData").
class CKVMapChildData : public CTmplTypedValue<CKVMapChildData, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVMapChildData> Create(CKeltorPool* pPool);
  void DestroyValue() override;

  // Null while starting the sub-expression failed or after it stopped.
  KeltorPtr<CKVQueryExprInst> m_kvSubExprInst;
  // The value the sub-expression last delivered; null while it has none.
  KeltorValuePtr m_kvChildValue;
};

class CKVQueryExprInst_Map : public CTmplTypedValue<CKVQueryExprInst_Map, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // Adds the indexed-container and indexed-set interfaces.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_Map> Create(CKeltorPool* pPool, CKVQueryExpr_Map* kvExpr,
                                                CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  // The input delivers its value as child -1, usually within the start, building every child.
  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  bool InitOutputProxy(CKeltorValue* kvValue);
  // Detaches the input; always true.
  bool CleanupOutputProxy();
  int32_t ReserveChildIndex();
  bool ReturnReservedChildIndex(int32_t nIndex);
  bool StartUpdatingSubExpr(int32_t nChildIndex, CKeltorValue* kvValue);
  bool StopUpdatingSubExpr(int32_t nChildIndex);
  // Held by the record set; null for an index without a record.
  CKVMapChildData* GetChildData(int32_t nChildIndex);

  CKeltorValue* GetInputValue() const { return m_kvInputValue.get(); }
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
  int32_t ReserveIndexImpl() { return ReserveChildIndex(); }
  bool ReturnReservedIndexImpl(int32_t nIndex) { return ReturnReservedChildIndex(nIndex); }
  bool FillReservedIndexImpl(int32_t nIndex, CKeltorValue* kvValue) { return StartUpdatingSubExpr(nIndex, kvValue); }
  bool UnfillReservedIndexImpl(int32_t nIndex) { return StopUpdatingSubExpr(nIndex); }

 private:
  // Stops and gives back every element still held; for inputs detached while elements remain.
  void RemoveLeftoverChildren();

  CKVQueryExpr_Map* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvInputExprInst;
  KeltorValuePtr m_kvInputValue;
  KeltorPtr<CKVIndexedSet> m_kvChildDataIndexedSet;
  KeltorPtr<CKVIndexedSetProxy> m_kvOutputProxy;
  KeltorPtr<CKVIndexedSetBridge> m_kvBridge;
};
