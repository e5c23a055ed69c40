// Test support for expression nodes, until the query parser builds trees: a query target that
// records what reaches it, a live leaf whose value the test sets by hand, and a leaf with the shape
// of a variable or a property reference.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/query/CKVQueryExpr.h"
#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/values/CKVInt.h"

namespace zt::test {

// The text a recorded value is compared by: "true", "6", or the debug text of anything else.
inline std::string ValueText(CKeltorValue* lvValue) {
  if (!lvValue) return "(null)";
  if (lvValue == lvValue->True()) return "true";
  if (lvValue == lvValue->False()) return "false";
  if (auto* lvInt = KeltorCast<CKVInt>(lvValue)) return std::to_string(lvInt->GetValue());
  return CKeltorValue::SafeToDebugString(lvValue).c_str();
}

// A query target ("testQueryRecorder") that keeps a value per index and a line per call: "set 0 true",
// "clear 0". It refuses writes while m_bRefuse is set.
class TQueryRecorder : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TQueryRecorder> s_typeData("testQueryRecorder", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorQueryTargetImpl<TQueryRecorder>>();
    return lvType;
  }
  void DestroyValue() override { m_mapValues.clear(); }

  CKeltorValue* GetQueryTargetValueImpl(int32_t nIndex) {
    auto it = m_mapValues.find(nIndex);
    return it == m_mapValues.end() ? nullptr : it->second.get();
  }
  bool SetQueryTargetValueImpl(int32_t nIndex, CKeltorValue* lvValue) {
    if (m_bRefuse) return false;
    m_vecEvents.push_back("set " + std::to_string(nIndex) + " " + ValueText(lvValue));
    m_mapValues[nIndex] = lvValue;
    return true;
  }
  bool ClearQueryTargetValueImpl(int32_t nIndex) {
    m_vecEvents.push_back("clear " + std::to_string(nIndex));
    m_mapValues.erase(nIndex);
    return true;
  }
  // The value at index 0 as text, "(null)" when there is none.
  std::string Output() { return ValueText(GetQueryTargetValueImpl(0)); }

  std::map<int32_t, KeltorValuePtr> m_mapValues;
  std::vector<std::string> m_vecEvents;
  bool m_bRefuse = false;
};

class TSourceInst;

// A live leaf ("testSource"): each running instance delivers the node's current value, and the
// test changes that value with Deliver and Withdraw. It counts its evaluations, analyses as the
// type the test gives it, and can be made to fail its start or to leave a dispatcher link behind.
class TSource : public CKVQueryExpr {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TSource> s_typeData("testSource", CKVQueryExpr::GetStaticTypeData());
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  static KeltorPtr<TSource> Make(CKeltorPool* pPool, const char* szName, KeltorValuePtr lvValue = nullptr) {
    KeltorPtr<TSource> lv = pPool->CreateValue<TSource>();
    lv->m_strName = szName;
    lv->m_lvValue = lvValue;
    lv->SetParseContext(CParseContext(pPool));
    return lv;
  }
  void DestroyValue() override {
    m_lvValue = nullptr;
    m_lvAnalyzedType = nullptr;
    m_lvAnalyzedResult = nullptr;
    CKVQueryExpr::DestroyValue();
  }

  inline void Deliver(KeltorValuePtr lvValue);
  inline void Withdraw();

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>&) override { return true; }
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer*, CKeltorValue*, CKeltorValue*) override {
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorValuePtr AnalyzeResult(CKeltorValue*, CKeltorValue*) override {
    if (m_lvAnalyzedResult) return m_lvAnalyzedResult;
    if (!m_lvAnalyzedType) return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
    return CKVTypeWrapper::CreateForType(GetPool(), m_lvAnalyzedType.get());
  }
  KeltorValuePtr Evaluate(CKeltorValue*, CKeltorValue*) override {
    ++m_nEvaluations;
    return m_lvValue;
  }
  bool ToRawExprString(CZTString& rStr, int32_t) override {
    rStr = m_strName.c_str();
    return true;
  }
  bool GetTreeLabel(CZTString& rStr) override { return rStr = "source", true; }
  inline KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                    CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) override;
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }

  std::string m_strName;
  KeltorValuePtr m_lvValue;
  KeltorPtr<CKVType> m_lvAnalyzedType;
  KeltorValuePtr m_lvAnalyzedResult;  // given back as it is when set
  bool m_bFailStart = false;
  // Its instances listen to this dispatcher while they run; with m_bKeepLinks they forget to stop.
  CDispatcher* m_pListenTo = nullptr;
  bool m_bKeepLinks = false;
  int32_t m_nEvaluations = 0;
  std::vector<TSourceInst*> m_vecRunning;
};

class TSourceInst : public CKVQueryExprInst {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TSourceInst> s_typeData("testSourceInst", CKVQueryExprInst::GetStaticTypeData());
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<TSourceInst>>();
    return lvType;
  }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }
  bool HandleMessageImpl(CDispatcher*, const CKeltorMessage*) { return true; }
  void DestroyValue() override {
    Unlist();
    CKVQueryExprInst::DestroyValue();
  }
  bool StartUpdatingQueryTarget() override {
    if (m_lvExpr->m_bFailStart) return false;
    m_lvExpr->m_vecRunning.push_back(this);
    if (m_lvExpr->m_pListenTo && !StartReceivingMessagesFrom(m_lvExpr->m_pListenTo)) return false;
    return !m_lvExpr->m_lvValue || SetOutputValue(m_lvExpr->m_lvValue.get());
  }
  bool StopUpdatingQueryTarget() override {
    Unlist();
    if (!m_lvExpr->m_bKeepLinks) StopReceivingAllMessages();
    return ClearOutputValue();
  }
  KeltorPtr<CKVQueryExpr> GetExpr() const override { return KeltorPtr<CKVQueryExpr>(m_lvExpr); }
  void Unlist() {
    if (!m_lvExpr) return;
    auto& rvec = m_lvExpr->m_vecRunning;
    rvec.erase(std::remove(rvec.begin(), rvec.end(), this), rvec.end());
  }

  TSource* m_lvExpr = nullptr;
  CDispatchTargetLinkedList m_objDispatchList;
};

KeltorPtr<CKVQueryExprInst> TSource::CreateInstance(CKeltorValue* lvQueryTarget, int32_t nTargetIndex,
                                                    CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) {
  KeltorPtr<TSourceInst> lvInst = GetPool()->CreateValue<TSourceInst>();
  if (!lvInst->InitExprInst(lvQueryTarget, nTargetIndex, lvSelf, lvVarNameSpace)) return nullptr;
  lvInst->m_lvExpr = this;
  return lvInst;
}

void TSource::Deliver(KeltorValuePtr lvValue) {
  m_lvValue = lvValue;
  for (TSourceInst* lvInst : std::vector<TSourceInst*>(m_vecRunning)) lvInst->SetOutputValue(lvValue.get());
}

void TSource::Withdraw() {
  m_lvValue = nullptr;
  for (TSourceInst* lvInst : std::vector<TSourceInst*>(m_vecRunning)) lvInst->ClearOutputValue();
}

// A leaf with the shape of a variable ("x") or of a property reference to a variable ("x.a").
class TShapeNode : public CKVQueryExpr {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TShapeNode> s_typeData("testShapeNode", CKVQueryExpr::GetStaticTypeData());
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  static KeltorPtr<TShapeNode> Variable(CKeltorPool* pPool, const char* szName) {
    KeltorPtr<TShapeNode> lv = pPool->CreateValue<TShapeNode>();
    lv->m_eKind = CQueryExprShape::VARIABLE;
    lv->m_lvName = pPool->GetString(szName);
    return lv;
  }
  static KeltorPtr<TShapeNode> PropRef(CKeltorPool* pPool, const char* szVariable, const char* szProp) {
    KeltorPtr<TShapeNode> lv = pPool->CreateValue<TShapeNode>();
    lv->m_eKind = CQueryExprShape::PROP_REF;
    lv->m_lvName = pPool->GetString(szProp);
    lv->m_lvBase = Variable(pPool, szVariable);
    return lv;
  }
  void DestroyValue() override {
    m_lvName = nullptr;
    m_lvBase = nullptr;
    CKVQueryExpr::DestroyValue();
  }
  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rList) override {
    if (m_lvBase) rList.push_back(m_lvBase);
    return true;
  }
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer*, CKeltorValue*, CKeltorValue*) override {
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorValuePtr AnalyzeResult(CKeltorValue*, CKeltorValue*) override {
    return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
  }
  KeltorValuePtr Evaluate(CKeltorValue*, CKeltorValue*) override { return nullptr; }
  bool ToRawExprString(CZTString& rStr, int32_t eType) override {
    CZTString strBase;
    if (m_lvBase && !m_lvBase->ToExprString(strBase, eType)) return false;
    rStr = m_lvBase ? strBase + "." + m_lvName->GetChars() : CZTString(m_lvName->GetChars());
    return true;
  }
  bool GetTreeLabel(CZTString& rStr) override { return rStr = "shape", true; }
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue*, int32_t, CKeltorValue*, CKeltorValue*) override {
    return nullptr;
  }
  void GetShape(CQueryExprShape& rShape) override {
    rShape = CQueryExprShape();
    rShape.eKind = m_eKind;
    rShape.lvName = m_lvName.get();
    rShape.lvLeft = m_lvBase.get();
  }

  CQueryExprShape::EKind m_eKind = CQueryExprShape::OTHER;
  KeltorPtr<CKVString> m_lvName;
  KeltorPtr<CKVQueryExpr> m_lvBase;
};

// A walker that writes each node as one line: "<edge> <kind> = <shown> [flags] | data | data".
class TTreeLines : public CQueryTreeWalker {
 public:
  void AddNode(const char* szEdgeLabel, const char* szKindName, const char* szShownValue, uint32_t nFlags) override {
    m_vecLines.push_back(std::string(m_nDepth * 2, ' ') + szEdgeLabel + " " + szKindName + " = " + szShownValue +
                         " [" + std::to_string(nFlags) + "]");
  }
  void AddNodeData(const char* szText) override { m_vecLines.back() += std::string(" | ") + szText; }
  void FinishNodeData() override {}
  void BeginChildren() override { ++m_nDepth; }
  void EndChildren() override { --m_nDepth; }

  std::vector<std::string> m_vecLines;
  int32_t m_nDepth = 0;
};

// A started pool with the classes above, a recorder as the root target, and a self value and a
// name space for the operations that need them.
class QueryExprTest : public PoolTest {
 protected:
  void SetUp() override {
    StartPool<TInt, TFloat, TStr, TPlain, TQueryRecorder, TSource, TSourceInst, TShapeNode>();
    m_lvTarget = m_pPool->CreateValue<TQueryRecorder>();
    m_lvSelf = Int(100);
    m_lvNames = Int(0);
    m_context = CParseContext(m_pPool);
    m_context.m_lvResourceName = m_pPool->GetString("test.kmd");
    m_context.m_nLine = 3;
    m_context.m_nColumn = 7;
  }
  void TearDown() override {
    m_lvInst = nullptr;
    m_lvTarget = nullptr;
    m_lvSelf = nullptr;
    m_lvNames = nullptr;
    m_context = CParseContext();
    PoolTest::TearDown();
  }

  KeltorValuePtr Int(int32_t n) { return CKVInt::Create(m_pPool, n); }
  KeltorValuePtr Bool(bool b) { return KeltorValuePtr(m_pPool->GetBool(b)); }
  KeltorPtr<TSource> Source(const char* szName, KeltorValuePtr lvValue = nullptr) {
    return TSource::Make(m_pPool, szName, lvValue);
  }
  std::string Text(CKVQueryExpr* lvExpr, int32_t eType) {
    CZTString str;
    EXPECT_TRUE(lvExpr->ToExprString(str, eType));
    return str.c_str();
  }
  bool Start(CKVQueryExpr* lvExpr) {
    return lvExpr->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0, m_lvSelf.get(), m_lvNames.get());
  }
  bool Stop(CKVQueryExpr* lvExpr) { return lvExpr->StopUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0); }

  CParseContext m_context;
  KeltorPtr<TQueryRecorder> m_lvTarget;
  KeltorValuePtr m_lvSelf;
  KeltorValuePtr m_lvNames;
  KeltorPtr<CKVQueryExprInst> m_lvInst;
};

}  // namespace zt::test
