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
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CParseContext.h"
#include "ztcommon/ZTLog.h"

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
  const char* szOperator = nullptr;  // the binary operator's symbol ("==" for equality)
};

// Receives a dump of a live query tree, node by node: AddNode, its data lines, FinishNodeData,
// then its children between BeginChildren and EndChildren.
class CQueryTreeWalker {
 public:
  // The node is drawn without children.
  static constexpr uint32_t FLAG_MARKED_INSTANCE = 0x1u;
  static constexpr uint32_t FLAG_LAST_CHILD = 0x2u;
  // The value shown is a failure value (null, not-implemented or an error).
  static constexpr uint32_t FLAG_FAILED_OUTPUT = 0x4u;
  virtual ~CQueryTreeWalker() = default;
  virtual void AddNode(const char* szEdgeLabel, const char* szKindName, const char* szShownValue, uint32_t nFlags) = 0;
  virtual void AddNodeData(const char* szText) = 0;
  virtual void FinishNodeData() = 0;
  virtual void BeginChildren() = 0;
  virtual void EndChildren() = 0;
};

// A running use of an expression node, bound to a query target at an index. The target, the self
// value and the node are not counted: the owner of the instance keeps them alive, and a child's
// target is its parent instance, which owns it. Values flow upward only: a child's output reaches
// its parent through the query-target interface as SetChildValue / ClearChildValue.
class CKVQueryExprInst : public CTmplTypedValue<CKVQueryExprInst, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  // The only instance type that adds the query-target interface; every kind inherits it.
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  CZTString ToDebugString() const override;

  virtual bool StartUpdatingQueryTarget() = 0;
  virtual bool StopUpdatingQueryTarget() = 0;
  // The base knows no children: each logs "Invalid child index %d in %s" and fails.
  virtual CKeltorValue* GetChildValue(int32_t nChildIndex);
  virtual bool SetChildValue(int32_t nChildIndex, CKeltorValue* lvValue);
  virtual bool ClearChildValue(int32_t nChildIndex);
  // True for the instances a dump draws without children (variable instances).
  virtual bool IsMarkedInstance() const { return false; }
  virtual void WalkQueryTreeChildren(CQueryTreeWalker& rWalker) { (void)rWalker; }
  // The node that made the instance; null in the base.
  virtual KeltorPtr<CKVQueryExpr> GetExpr() const;

  // Binds the instance once. REQUIRES: the target implements the query-target interface.
  bool InitExprInst(CKeltorValue* lvQueryTarget, int32_t nTargetIndex, CKeltorValue* lvSelf,
                    CKeltorValue* lvVarNameSpace);
  CKeltorValue* GetQueryTarget() const { return m_lvQueryTarget; }
  int32_t GetTargetIndex() const { return m_nTargetIndex; }
  CKeltorValue* GetSelf() const { return m_lvSelf; }
  CKeltorValue* GetVarNameSpace() const { return m_lvVarNameSpace.get(); }
  CKVError* GetLastOutputError() const { return m_lvLastOutputError.get(); }

  // The value the query target holds at this instance's index, without a reference.
  CKeltorValue* GetOutputValue();
  // Writes into the target; a success forgets the last output error. A kind removes its output
  // with ClearOutputValue, never with a null value.
  bool SetOutputValue(CKeltorValue* lvValue);
  bool ClearOutputValue();
  // For what the query's author must see: logs the message with the node's location and text and
  // keeps it as the last output error. The output is left as the kind left it.
  void ReportOutputError(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
  void ReportQuerySource();

  // The query-target interface: a child's output arrives under its child index.
  CKeltorValue* GetQueryTargetValueImpl(int32_t nIndex) { return GetChildValue(nIndex); }
  bool SetQueryTargetValueImpl(int32_t nIndex, CKeltorValue* lvValue) { return SetChildValue(nIndex, lvValue); }
  bool ClearQueryTargetValueImpl(int32_t nIndex) { return ClearChildValue(nIndex); }

  // Debug builds report an instance that is destroyed while still running.
  void DestroyValue() override;

 protected:
  void LogInvalidChildIndex(int32_t nChildIndex, const zt::LogSite& site = zt::LogSite()) const;

 private:
  friend class CKVQueryExpr;

  CKeltorValue* m_lvQueryTarget = nullptr;
  int32_t m_nTargetIndex = -1;
  CKeltorValue* m_lvSelf = nullptr;
  KeltorPtr<CKeltorValue> m_lvVarNameSpace;
  KeltorPtr<CKVError> m_lvLastOutputError;
  // Between a successful start through the node and the stop through it.
  bool m_bRunning = false;
};

// The text forms of an expression: stored in files (operators by name), written while parsing
// (operators by symbol), and for logs and dumps (by name).
enum EExprStringType : int32_t { EXPR_STRING_XML_SAFE = 0, EXPR_STRING_PLAIN = 1, EXPR_STRING_DEBUG = 2 };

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
  // The index is that of the start; kinds that write no instance (literal, self) clear it.
  virtual bool StopUpdatingQueryTarget(KeltorPtr<CKVQueryExprInst>* plvExprInst, CKeltorValue* lvQueryTarget,
                                       int32_t nTargetIndex = -1);
  virtual bool ToRawExprString(CZTString& rStrExpr, int32_t eType) = 0;
  // The node's value computed once. A failure value of a child (KeltorIsFailure) comes back as it
  // is. REQUIRES: lvSelf and lvVarNameSpace are not null.
  virtual KeltorValuePtr Evaluate(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) = 0;
  virtual bool GetTreeLabel(CZTString& rStrLabel) = 0;
  virtual void WalkQueryTree(CQueryTreeWalker& rWalker, CKVQueryExprInst* lvExprInst, CKeltorValue* lvSelf,
                             CKeltorValue* lvVarNameSpace, const char* szEdgeLabel, uint32_t nFlags);
  virtual KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                     CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) = 0;
  // What the base reads of a node when it takes conditions apart (OTHER for most kinds).
  virtual void GetShape(CQueryExprShape& rShape) = 0;

  bool ToExprString(CZTString& rStrExpr, int32_t eType);
  bool ToExprStringXMLSafe(CZTString& rStrExpr) { return ToExprString(rStrExpr, EXPR_STRING_XML_SAFE); }
  bool ToExprStringDebug(CZTString& rStrExpr) { return ToExprString(rStrExpr, EXPR_STRING_DEBUG); }
  bool GetReferencedVariables(VarNameSet& rSetVarNames);
  // The property name when lvExpr reads a property of the variable lvVarName, else null.
  CKVString* GetPropRefForExprVarNamePropRef(CKVString* lvVarName, CKVQueryExpr* lvExpr);
  // Adds one property per "x.p == expr" of a conjunction to the output list; true when the whole
  // condition has that shape. Pairs added before a failure stay.
  bool ParseExprIntoNameExprPairs(CKVString* lvVarName, CKVQueryExpr* lvExpr, CKeltorValue* lvOutputPropList);

  // The object definition that restricts what the node's result stores, when the result is a
  // variable property of objects with a restriction; null otherwise (the reason traced at level 15).
  KeltorValuePtr AnalyzeKeyedObjectDefResult(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace);

  void SetParenthesized(bool bParenthesized) { m_bParenthesized = bParenthesized ? 1 : 0; }
  void SetParseContext(const CParseContext& rContext) { m_objParseContext = rContext; }
  const CParseContext& GetParseContext() const { return m_objParseContext; }
  bool IsParenthesized() const { return m_bParenthesized != 0; }
  int32_t GetNumLiveInstances() const { return m_nNumLiveInstances; }

  // "resource(line:column)", "resource(line)" for a negative column, the resource alone for a
  // negative line; empty without a resource name.
  CZTString GetLocationText() const;

 protected:
  // One node of a dump: the shown value's text (flag 4 when it is a failure), the location and
  // the node's text. The caller adds the children.
  void AddTreeNode(CQueryTreeWalker& rWalker, CKeltorValue* lvShown, const char* szEdgeLabel, uint32_t nFlags);

  CParseContext m_objParseContext;
  int32_t m_nNumLiveInstances = 0;
  uint8_t m_bParenthesized = 0;
};

// A new live instance of kind TInst, bound to its query target: what every kind's Create does
// before it fills in its node. Null after a report under the caller's name.
template <typename TInst>
KeltorPtr<TInst> NewBoundExprInst(CKeltorPool* pPool, CKeltorValue* kvQueryTarget, int32_t nTargetIndex,
                                  CKeltorValue* kvSelf, CKeltorValue* kvVarNameSpace,
                                  const zt::LogSite& site = zt::LogSite()) {
  KeltorPtr<TInst> kvValue = pPool->template CreateValue<TInst>();
  if (!kvValue) {
    zt_LogCreationFailed("kvValue", site);
    return nullptr;
  }
  if (!kvValue->InitExprInst(kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace)) {
    zt_LogCallFailed("kvValue->InitExprInst(kvQueryTarget, nTargetIndex, kvSelf, kvVarNameSpace)", site);
    return nullptr;
  }
  return kvValue;
}

