// The query-expression base over a few small node kinds of the test's own.
#include "virizorave/query/CKVQueryExpr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/core/CKVTypeWrapper.h"
#include "virizorave/core/CKeltorPropListInterface.h"

namespace zt::test {
namespace {

// One class plays every node kind: literal text, variable, property reference, "&&" and binary ops.
class TNode : public CKVQueryExpr {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TNode> s_typeData("testNode", CKVQueryExpr::GetStaticTypeData());
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  void DestroyValue() override {
    m_lvLeft = m_lvRight = nullptr;
    m_lvName = nullptr;
    CKVQueryExpr::DestroyValue();
  }

  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>& rList) override {
    if (m_lvLeft) rList.push_back(m_lvLeft);
    if (m_lvRight) rList.push_back(m_lvRight);
    return true;
  }
  bool ToRawExprString(CZTString& rStr, int32_t) override {
    CZTString strLeft, strRight;
    if (m_lvLeft) m_lvLeft->ToExprString(strLeft, 0);
    if (m_lvRight) m_lvRight->ToExprString(strRight, 0);
    switch (m_eKind) {
      case CQueryExprShape::VARIABLE: rStr = m_lvName->GetChars(); break;
      case CQueryExprShape::PROP_REF: rStr = strLeft + "." + m_lvName->GetChars(); break;
      case CQueryExprShape::AND: rStr = strLeft + " && " + strRight; break;
      case CQueryExprShape::BINARY_OP: rStr = strLeft + " " + m_strOp.c_str() + " " + strRight; break;
      default: rStr = m_strOp.c_str(); break;
    }
    return true;
  }
  bool GetTreeLabel(CZTString& rStr) override { return rStr = "node", true; }
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer*, CKeltorValue*, CKeltorValue*) override {
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorValuePtr AnalyzeResult(CKeltorValue*, CKeltorValue*) override { return nullptr; }
  KeltorValuePtr Evaluate(CKeltorValue*, CKeltorValue*) override { return nullptr; }
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue*, int32_t, CKeltorValue*, CKeltorValue*) override {
    return nullptr;
  }
  void GetShape(CQueryExprShape& rShape) override {
    rShape.eKind = m_eKind;
    rShape.lvName = m_lvName.get();
    rShape.lvLeft = m_lvLeft.get();
    rShape.lvRight = m_lvRight.get();
    rShape.szOperator = m_strOp.c_str();
  }

  CQueryExprShape::EKind m_eKind = CQueryExprShape::OTHER;
  CZTString m_strOp;
  KeltorPtr<CKVString> m_lvName;
  KeltorPtr<CKVQueryExpr> m_lvLeft, m_lvRight;
};

// An output list that records the pairs in the order they come.
class TPairs : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TPairs> s_typeData("testPairs", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorPropListImpl<TPairs>>();
    return lvType;
  }
  void DestroyValue() override { m_vecPairs.clear(); }
  bool MayPropDispatchImpl(CKVString*) { return false; }
  CDispatcher* GetPropDispatcherImpl(CKVString*, void*) { return nullptr; }
  bool HasPropValueImpl(CKVString*) { return false; }
  KeltorValuePtr GetPropValueImpl(CKVString*) { return nullptr; }
  bool SetPropValueImpl(CKVString*, CKeltorValue*) { return false; }
  bool AddPropValueImpl(CKVString* lvName, CKeltorValue* lvValue) {
    m_vecPairs.emplace_back(lvName->GetChars(), KeltorValuePtr(lvValue));
    return true;
  }
  bool RemovePropValueImpl(CKVString*) { return false; }
  KeltorValuePtr IterPropNamesImpl() { return nullptr; }
  KeltorValuePtr IterPropValuesImpl() { return nullptr; }
  KeltorValuePtr IterPropItemsImpl() { return nullptr; }

  std::vector<std::pair<std::string, KeltorValuePtr>> m_vecPairs;
};

// The two leaves every query has: a literal gives its value, "self" the value the query runs for.
class TLeaf : public CKVQueryExpr {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TLeaf> s_typeData("testLeaf", CKVQueryExpr::GetStaticTypeData());
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  void DestroyValue() override {
    m_lvLiteral = nullptr;
    CKVQueryExpr::DestroyValue();
  }
  bool GetChildExprs(std::vector<KeltorPtr<CKVQueryExpr>>&) override { return true; }
  KeltorPtr<CKVQueryExpr> OptimizeExpression(CQueryOptimizer*, CKeltorValue*, CKeltorValue*) override {
    return KeltorPtr<CKVQueryExpr>(this);
  }
  KeltorValuePtr AnalyzeResult(CKeltorValue* lvSelf, CKeltorValue*) override {
    CKeltorValue* lvResult = m_lvLiteral ? m_lvLiteral.get() : lvSelf;
    if (!lvResult) return KeltorValuePtr(GetPool()->GetUnknownTypeWrapper());
    return CKVTypeWrapper::CreateForType(GetPool(), lvResult->GetType());
  }
  KeltorValuePtr Evaluate(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace) override {
    if (!KV_CHECK_HANDED_IN(lvSelf) || !KV_CHECK_HANDED_IN(lvVarNameSpace)) return nullptr;
    return m_lvLiteral ? m_lvLiteral : KeltorValuePtr(lvSelf);
  }
  bool ToRawExprString(CZTString& rStr, int32_t) override {
    rStr = m_lvLiteral ? CKeltorValue::SafeToDebugString(m_lvLiteral.get()) : CZTString("self");
    return true;
  }
  bool GetTreeLabel(CZTString& rStr) override { return rStr = m_lvLiteral ? "literal" : "self", true; }
  KeltorPtr<CKVQueryExprInst> CreateInstance(CKeltorValue*, int32_t, CKeltorValue*, CKeltorValue*) override {
    return nullptr;
  }
  void GetShape(CQueryExprShape& rShape) override { rShape = CQueryExprShape(); }

  KeltorValuePtr m_lvLiteral;
};

class CKVQueryExprTest : public PoolTest {
 protected:
  void SetUp() override { StartPool<TInt, TFloat, TNode, TPairs, TLeaf>(); }
  KeltorPtr<TNode> Node(CQueryExprShape::EKind eKind, const char* szOp, const char* szName = nullptr,
                        KeltorPtr<TNode> lvLeft = nullptr, KeltorPtr<TNode> lvRight = nullptr) {
    KeltorPtr<TNode> lv = m_pPool->CreateValue<TNode>();
    lv->m_eKind = eKind;
    lv->m_strOp = szOp;
    if (szName) lv->m_lvName = m_pPool->GetString(szName);
    lv->m_lvLeft = lvLeft;
    lv->m_lvRight = lvRight;
    return lv;
  }
  KeltorPtr<TNode> Literal(const char* sz) { return Node(CQueryExprShape::OTHER, sz); }
  KeltorPtr<TNode> Prop(const char* szVar, const char* szProp) {
    return Node(CQueryExprShape::PROP_REF, "", szProp, Node(CQueryExprShape::VARIABLE, "", szVar));
  }
  KeltorPtr<TNode> Eq(KeltorPtr<TNode> a, KeltorPtr<TNode> b) { return Node(CQueryExprShape::BINARY_OP, "==", nullptr, a, b); }
  KeltorPtr<TNode> And(KeltorPtr<TNode> a, KeltorPtr<TNode> b) { return Node(CQueryExprShape::AND, "", nullptr, a, b); }
};

TEST_F(CKVQueryExprTest, ConjunctionsOfEqualitiesBecomeNamePairs) {
  KeltorPtr<CKVString> lvX = m_pPool->GetString("x");
  KeltorPtr<TNode> lvOne = Literal("1"), lvTwo = Literal("2");
  KeltorPtr<TPairs> lvPairs = m_pPool->CreateValue<TPairs>();
  ASSERT_TRUE(lvOne->ParseExprIntoNameExprPairs(lvX.get(), And(Eq(Prop("x", "a"), lvOne), Eq(lvTwo, Prop("x", "b"))).get(),
                                                lvPairs.get()));
  ASSERT_EQ(lvPairs->m_vecPairs.size(), 2u);
  EXPECT_EQ(lvPairs->m_vecPairs[0].first, "a");
  EXPECT_EQ(lvPairs->m_vecPairs[0].second, lvOne);
  EXPECT_EQ(lvPairs->m_vecPairs[1].first, "b");
  EXPECT_EQ(lvPairs->m_vecPairs[1].second, lvTwo);

  struct Case {
    const char* szCase;
    KeltorPtr<TNode> lvExpr;
    std::size_t nPairsLeft;
  } arrCases[] = {
      {"x.a == x.b refers to x on both sides", Eq(Prop("x", "a"), Prop("x", "b")), 0},
      {"x.a < 1", Node(CQueryExprShape::BINARY_OP, "<", nullptr, Prop("x", "a"), Literal("1")), 0},
      {"x.a == 1 && y.b == 2 keeps the first pair", And(Eq(Prop("x", "a"), Literal("1")), Eq(Prop("y", "b"), Literal("2"))), 1},
  };
  for (Case& rCase : arrCases) {
    SCOPED_TRACE(rCase.szCase);
    KeltorPtr<TPairs> lvOut = m_pPool->CreateValue<TPairs>();
    EXPECT_FALSE(lvOne->ParseExprIntoNameExprPairs(lvX.get(), rCase.lvExpr.get(), lvOut.get()));
    EXPECT_EQ(lvOut->m_vecPairs.size(), rCase.nPairsLeft);
  }
  EXPECT_EQ(lvOne->GetPropRefForExprVarNamePropRef(lvX.get(), Prop("y", "a").get()), nullptr);
  EXPECT_EQ(lvOne->GetPropRefForExprVarNamePropRef(lvX.get(), Node(CQueryExprShape::VARIABLE, "", "x").get()), nullptr);
}

TEST_F(CKVQueryExprTest, TextCountsAndInstanceStops) {
  KeltorPtr<TNode> lvSum = Node(CQueryExprShape::BINARY_OP, "+", nullptr, Literal("1"), Literal("1"));
  CZTString strText;
  ASSERT_TRUE(lvSum->ToExprString(strText, 0));
  EXPECT_EQ(std::string(strText.c_str()), "1 + 1");
  lvSum->SetParenthesized(true);
  ASSERT_TRUE(lvSum->ToExprString(strText, 0));
  EXPECT_EQ(std::string(strText.c_str()), "(1 + 1)");

  CKVQueryExpr::CountMap mapCounts;
  ASSERT_TRUE(lvSum->CountSubExprs(mapCounts));
  EXPECT_EQ(mapCounts["1"], 2);
  EXPECT_EQ(mapCounts["(1 + 1)"], 1);

  KeltorPtr<CKVQueryExprInst> lvEmpty;
  LogCapture capture;
  EXPECT_FALSE(lvSum->StopUpdatingQueryTarget(&lvEmpty, lvSum.get()));
  EXPECT_TRUE(capture.Contains("lvExprInst is NULL in " + std::string(lvSum->ToSafeDebugCStr())));
  EXPECT_EQ(lvSum->GetNumLiveInstances(), 0);
}

// Through the base alone: a literal and a self node evaluate, stay as they are when optimised, and
// describe their result by type; self describes nothing before it knows its self value.
TEST_F(CKVQueryExprTest, LiteralAndSelfNodesThroughTheBase) {
  KeltorPtr<TLeaf> lvLiteralNode = m_pPool->CreateValue<TLeaf>();
  lvLiteralNode->m_lvLiteral = TInt::Make(m_pPool, 5);
  KeltorPtr<TLeaf> lvSelfNode = m_pPool->CreateValue<TLeaf>();
  KeltorPtr<CKeltorValue> lvSelf = TFloat::Make(m_pPool, 1.5f);
  KeltorPtr<CKeltorValue> lvNames = m_pPool->CreateValue<TPairs>();

  struct Row {
    const char* szName;
    CKVQueryExpr* lvExpr;
    CKeltorValue* lvValue;
    CKVType* lvResultType;
  };
  const Row arrRows[] = {
      {"literal", lvLiteralNode.get(), lvLiteralNode->m_lvLiteral.get(), m_pPool->GetRegisteredType<TInt>()},
      {"self", lvSelfNode.get(), lvSelf.get(), m_pPool->GetRegisteredType<TFloat>()},
  };
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szName);
    EXPECT_EQ(row.lvExpr->Evaluate(lvSelf.get(), lvNames.get()).get(), row.lvValue);
    EXPECT_EQ(row.lvExpr->OptimizeExpression(nullptr, lvSelf.get(), lvNames.get()).get(), row.lvExpr);
    KeltorValuePtr lvResult = row.lvExpr->AnalyzeResult(lvSelf.get(), lvNames.get());
    auto* lvWrapper = KeltorPtrCast<CKVTypeWrapper>(lvResult);
    ASSERT_NE(lvWrapper, nullptr);
    EXPECT_EQ(lvWrapper->GetWrapped(), row.lvResultType);
  }
  EXPECT_EQ(static_cast<CKVQueryExpr*>(lvSelfNode.get())->AnalyzeResult(nullptr, nullptr).get(),
            m_pPool->GetUnknownTypeWrapper());
  LogCapture capture;
  EXPECT_EQ(static_cast<CKVQueryExpr*>(lvSelfNode.get())->Evaluate(nullptr, lvNames.get()), nullptr);
  ASSERT_EQ(capture.Texts().size(), 1u);
  EXPECT_EQ(capture.Texts()[0].rfind("Handed in NULL lvSelf to [testLeaf at ", 0), 0u) << capture.Texts()[0];
}

}  // namespace
}  // namespace zt::test
