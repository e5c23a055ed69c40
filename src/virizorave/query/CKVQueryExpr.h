// CKVQueryExpr: base of the parsed expression nodes of the query and script language ("QueryExpr").
// A node kind supplies its text, children, optimisation, evaluation and live instance; the base
// gives them the debug text, sub-expression counting, the start and stop of live instances with
// their count, the walk of a live tree for dumps, and the reading of search conditions as pairs of
// property name and expression:
//
//   std::unordered_map<std::string, int32_t> mapCounts;
//   lvExpr->CountSubExprs(mapCounts);           // how often each sub-expression's text occurs
//   lvExpr->ParseExprIntoNameExprPairs(lvX, lvCondition, lvPairs);   // x.a == 1 && x.b == 2
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CParseContext.h"

class CKVQueryExpr;
class CKVQueryExprInst;
class CQueryOptimizer;

// What the base needs to know of the node kinds it reads conditions with.
struct CQueryExprShape {
  enum EKind { OTHER, VARIABLE, PROP_REF, AND, BINARY_OP };
  EKind eKind = OTHER;
  CKVString* lvName = nullptr;       // the variable's name, or the property name of a reference
  CKVQueryExpr* lvLeft = nullptr;    // the reference's base, or the left operand
  CKVQueryExpr* lvRight = nullptr;   // the right operand
  const char* szOperator = nullptr;  // the binary operator's registered name ("==" for equality)
};

// Receives a dump of a live query tree, node by node.
class CQueryTreeWalker {
 public:
  static constexpr uint32_t FLAG_MARKED_INSTANCE = 0x1u;
  static constexpr uint32_t FLAG_FAILED_OUTPUT = 0x4u;
  virtual ~CQueryTreeWalker() = default;
  virtual void AddNode(int32_t nTag, const char* szLabel, const char* szOutput, uint32_t nFlags) = 0;
  virtual void AddLine(const char* szText) = 0;
  virtual void EndNode() = 0;
  virtual void OpenChildren() = 0;
  virtual void CloseChildren() = 0;
};

// A running use of an expression node, bound to a query target at an index.
class CKVQueryExprInst : public CTmplTypedValue<CKVQueryExprInst, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  virtual bool StartUpdatingQueryTarget() = 0;
  virtual bool StopUpdatingQueryTarget() = 0;
  // True for the instances a dump marks (variable instances).
  virtual bool IsMarkedInstance() const { return false; }
  virtual void WalkChildren(CQueryTreeWalker& rWalker, int32_t nTag) { (void)rWalker, (void)nTag; }

  // The value the query target holds at this instance's index, without a reference.
  CKeltorValue* GetOutputValue();
  CKeltorValue* GetKeptOutputValue() const { return m_lvOutputValue.get(); }
  void DestroyValue() override;

 protected:
  KeltorPtr<CKeltorValue> m_lvQueryTarget;
  int32_t m_nTargetIndex = -1;
  KeltorPtr<CKeltorValue> m_lvOutputValue;
};

class CKVQueryExpr : public CTmplTypedValue<CKVQueryExpr, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  using CountMap = std::unordered_map<std::string, int32_t>;
  using VarNameSet = std::unordered_set<CKVString*>;

  CZTString ToDebugString() const override;
  void DestroyValue() override { m_objParseContext = CParseContext(); }

  // Node kinds, in slot order; the pure ones every kind answers.
  virtual bool CountSubExprs(CountMap& rCountMap);
  virtual bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rListChildren) = 0;
  // The node to use in place of this one: this node (its children perhaps replaced in place) or a
  // cheaper one; null on failure. The optimiser may be null; self and name space are analysis's.
  virtual KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer* pOptimizer, CKeltorValue* lvSelf,
                                                     CKeltorValue* lvVarNameSpace) = 0;
  // What the node yields, known without running it: a CKVTypeWrapper (the pool's unknown wrapper
  // when nothing is known); null on failure.
  virtual KeltorValuePtr AnalyzeResult(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) = 0;
  virtual bool StartUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* lvQueryTarget,
                                        int32_t nTargetIndex, CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace);
  virtual bool StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* lvQueryTarget);
  virtual bool ToRawExprString(CZTString& rStrExpr, int32_t eType) = 0;
  // The node's value computed once. A failure value of a child (KeltorIsFailure) comes back as it
  // is. REQUIRES: lvSelf and lvVarNameSpace are not null.
  virtual KeltorValuePtr Evaluate(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) = 0;
  virtual bool GetTreeLabel(CZTString& rStrLabel) = 0;
  virtual void WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst* lvExprInst, int32_t nTag, uint32_t nFlags);
  virtual KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                     CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) = 0;
  // What the base reads of a node when it takes conditions apart (OTHER for most kinds).
  virtual void GetShape(CQueryExprShape& rShape) = 0;

  bool ToExprString(CZTString& rStrExpr, int32_t eType);
  bool ToExprStringXMLSafe(CZTString& rStrExpr) { return ToExprString(rStrExpr, 0); }
  bool GetReferencedVariables(VarNameSet& rSetVarNames);
  // The property name when lvExpr reads a property of the variable lvVarName, else null.
  CKVString* GetPropRefForExprVarNamePropRef(CKVString* lvVarName, CKVQueryExpr* lvExpr);
  // Adds one property per "x.p == expr" of a conjunction to the output list; true when the whole
  // condition has that shape. Pairs added before a failure stay.
  bool ParseExprIntoNameExprPairs(CKVString* lvVarName, CKVQueryExpr* lvExpr, CKeltorValue* lvOutputPropList);

  void SetParenthesized(bool bParenthesized) { m_bParenthesized = bParenthesized ? 1 : 0; }
  void SetParseContext(const CParseContext& rContext) { m_objParseContext = rContext; }
  int32_t GetNumLiveInstances() const { return m_nNumLiveInstances; }

 protected:
  // "resource(line:column)", empty without a resource name.
  CZTString GetLocationText() const;

  CParseContext m_objParseContext;
  int32_t m_nNumLiveInstances = 0;
  uint8_t m_bParenthesized = 0;
};
