// CKVQueryExpr_ObjectDesc ("QueryExpr_ObjectDesc"): an object description standing inside a query
// (an object literal, or a child object of a description): its value is a new object that the
// object manager makes from the description. A sub-type expression, when given, names the object
// definition to make instead of the description's own. Its live instance
// ("QueryExprInst_ObjectDesc") makes the object when it starts, or each time the sub-type changes
// to another definition:
//
//   KeltorPtr<CKVQueryExpr_ObjectDesc> kvExpr = CKVQueryExpr_ObjectDesc::Create(rContext, kvDesc, nullptr);
//   KeltorValuePtr kvFirst = kvExpr->Evaluate(kvSelf, kvNames);   // every evaluation: a new object
//
// A node made for a definition's child gives the object a name space of its own over the query's,
// holding the pool's "def" variable bound to the query's self value.
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

class CKVObjectDef;
class CKVObjectDesc;

class CKVQueryExpr_ObjectDesc : public CTmplTypedValue<CKVQueryExpr_ObjectDesc, CKVQueryExpr> {
 public:
  // Optimises the queries of a description: CKVObjectDesc::OptimizeQueries unless a test sets
  // its own.
  using PFOptimizeDescQueries = bool (*)(CKVObjectDesc* kvObjectDesc, CQueryOptimizer* pOptimizer,
                                         CKeltorValue* kvVarNameSpace);
  static void SetOptimizeDescQueriesHook(PFOptimizeDescQueries pfHook);

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // kvSubTypeExpr may be null.
  static KeltorPtr<CKVQueryExpr_ObjectDesc> Create(const CParseContext& rParseContext, CKVObjectDesc* kvObjectDesc,
                                                   CKVQueryExpr* kvSubTypeExpr);
  static KeltorPtr<CKVQueryExpr_ObjectDesc> CreateForDefChild(const CParseContext& rParseContext,
                                                              CKVObjectDesc* kvObjectDesc,
                                                              CKVQueryExpr* kvSubTypeExpr);

  CKVObjectDesc* GetObjectDesc() const { return m_kvObjectDesc.get(); }
  CKVQueryExpr* GetSubTypeExpr() const { return m_kvSubTypeExpr.get(); }
  bool IsForDefChild() const { return m_bForDefChild; }

  // The name space the object's queries read: the given one, or for a definition's child a new
  // one over it holding "def" = kvSelf. Null after a check report by kvReporter, which names the
  // binding as szAddExpr.
  KeltorValuePtr MakeObjectVarNameSpace(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                        const CKeltorValue* kvReporter, const char* szAddExpr,
                                        const zt::LogSite& site = zt::LogSite());

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) override;
  // Never folds: every run makes a new object.
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  KeltorValuePtr AnalyzeResult(CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace) override;
  // Only the type and the sub-type are written, never the description's properties.
  bool ToRawExprString(CZTString& rStrExpr, int32_t eType) override;
  KeltorValuePtr Evaluate(CKeltorValue* kvSelf, CKeltorValue* kvInputVarNameSpace) override;
  bool GetTreeLabel(CZTString& rStrLabel) override;
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* kvQueryTarget, int32_t nTargetIndex, CKeltorValue* kvSelf,
                                             CKeltorValue* kvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }
  void DestroyValue() override;

 private:
  KeltorPtr<CKVObjectDesc> m_kvObjectDesc;
  KeltorPtr<CKVQueryExpr> m_kvSubTypeExpr;
  bool m_bForDefChild = false;
};

class CKVQueryExprInst_ObjectDesc : public CTmplTypedValue<CKVQueryExprInst_ObjectDesc, CKVQueryExprInst> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVQueryExprInst_ObjectDesc> Create(CKeltorPool* pPool, CKVQueryExpr_ObjectDesc* kvExpr,
                                                       CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                                       CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace);

  bool StartUpdatingQueryTarget() override;
  bool StopUpdatingQueryTarget() override;
  CKeltorValue* GetChildValue(int32_t nChildIndex) override;
  // The same sub-type again keeps the object; another definition makes a new one; anything else
  // clears the output.
  bool SetChildValue(int32_t nChildIndex, CKeltorValue* kvValue) override;
  bool ClearChildValue(int32_t nChildIndex) override;
  bool IsMarkedInstance() const override;
  void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) override;
  KeltorPtr<CKVQueryExpr> GetExpr() const override;
  void DestroyValue() override;

  // A new object of kvObjectDef (null: the description's own) becomes the output. The previous
  // object is released by the target only.
  bool CreateOutputObject(CKVObjectDef* kvObjectDef);

 private:
  CKVQueryExpr_ObjectDesc* m_kvExpr = nullptr;
  KeltorPtr<CKVQueryExprInst> m_kvSubTypeChild;
  KeltorValuePtr m_kvSubTypeValue;
};
