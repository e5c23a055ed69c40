// The keyed-table forms of filter and find: the optimiser's rewrite of a filter or find over a
// variable property of keyed objects, their text, one-shot answers and live instances, and the
// optimiser's sweeps over a module's top-level queries.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorQueryTargetInterface.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_And.h"
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"
#include "virizorave/query/CKVQueryExpr_Filter.h"
#include "virizorave/query/CKVQueryExpr_Find.h"
#include "virizorave/query/CKVQueryExpr_KOTFilter.h"
#include "virizorave/query/CKVQueryExpr_KOTFind.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_PropRef.h"
#include "virizorave/query/CKVQueryExpr_Self.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/query/CQueryBinaryOperator.h"
#include "virizorave/query/CQueryOptimizer.h"
#include "virizorave/query/CQueryToken.h"
#include "virizorave/tests/query/KOTTestSupport.h"

namespace {

using namespace zt::test;

// Holds what a live instance writes at each index.
class TKOTTarget : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TKOTTarget> s_typeData("testKOTTarget", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorQueryTargetImpl<TKOTTarget>>();
    return lvType;
  }
  void DestroyValue() override { m_mapValues.clear(); }
  CKeltorValue* GetQueryTargetValueImpl(int32_t nIndex) {
    auto it = m_mapValues.find(nIndex);
    return it == m_mapValues.end() ? nullptr : it->second.get();
  }
  bool SetQueryTargetValueImpl(int32_t nIndex, CKeltorValue* lvValue) {
    m_mapValues[nIndex] = lvValue;
    return true;
  }
  bool ClearQueryTargetValueImpl(int32_t nIndex) {
    m_mapValues.erase(nIndex);
    return true;
  }
  std::map<int32_t, KeltorValuePtr> m_mapValues;
};

// A top-level query whose optimisation asks again for its first m_nAskAgain sweeps.
class TStubbornQuery : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TStubbornQuery> s_typeData("testStubbornQuery", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorQueryImpl<TStubbornQuery>>();
    return lvType;
  }
  KeltorValuePtr CreateQueryInstanceImpl(CKeltorValue*, int32_t, const CKeltorArray&) { return nullptr; }
  bool OptimizeQueryImpl(CQueryOptimizer* pOptimizer, CKVType*, CKeltorValue*) {
    ++m_nCalls;
    if (m_nCalls <= m_nAskAgain) pOptimizer->NotifyHighPriorityExpressionFailedToOptimize(nullptr, nullptr, nullptr);
    return true;
  }
  KeltorValuePtr AnalyzeQueryResultImpl(CKeltorValue*, CKeltorValue*, CKeltorValue*) { return nullptr; }
  int m_nAskAgain = 0;
  int m_nCalls = 0;
};

class KOTQueryTest : public KOTFixture {
 protected:
  void SetUp() override {
    KOTFixture::SetUp();
    ASSERT_TRUE(Pool()->RegisterType(TKOTTarget::GetStaticTypeData(), nullptr));
    ASSERT_TRUE(Pool()->RegisterType(TStubbornQuery::GetStaticTypeData(), nullptr));
    m_context = CParseContext(Pool());
    m_lvTarget = Pool()->CreateValue<TKOTTarget>();
    m_lvNames = CKVPropList::Create(Pool(), nullptr);
  }
  void TearDown() override {
    if (m_lvInst && m_lvStarted) m_lvStarted->StopUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0);
    m_lvInst = nullptr;
    m_lvStarted = nullptr;
    m_lvTarget = nullptr;
    m_lvNames = nullptr;
    KOTFixture::TearDown();
  }

  KeltorPtr<CKVQueryExpr> Lit(CKeltorValue* lvValue) {
    return CKVQueryExpr_Literal::Create(m_context, lvValue, nullptr);
  }
  // self.units, with the army as self
  KeltorPtr<CKVQueryExpr> UnitsExpr() {
    return CKVQueryExpr_PropRef::Create(m_context, CKVQueryExpr_Self::Create(m_context).get(), Name("units").get());
  }
  KeltorPtr<CKVQueryExpr> KeyEquals(const char* szKey, CKeltorValue* lvValue) {
    KeltorPtr<CKVQueryExpr> lvU = CKVQueryExpr_Variable::Create(m_context, Str("u").get());
    KeltorPtr<CKVQueryExpr> lvProp = CKVQueryExpr_PropRef::Create(m_context, lvU.get(), Name(szKey).get());
    return CKVQueryExpr_BinaryOp::Create(m_context, *CQueryBinaryOperator::ForTokenType(CQueryToken::TOKEN_TYPE_EQUAL),
                                         lvProp.get(), Lit(lvValue).get());
  }
  // u.side == side AND u.rank == rank
  KeltorPtr<CKVQueryExpr> SideAndRank(const char* szSide, int32_t nRank) {
    return CKVQueryExpr_And::Create(m_context, KeyEquals("side", Str(szSide).get()).get(),
                                    KeyEquals("rank", Int(nRank).get()).get());
  }
  KeltorPtr<CKVQueryExpr> Optimize(CKVQueryExpr* lvExpr, CQueryOptimizer* pOptimizer = nullptr) {
    return lvExpr->OptimizeExpression(pOptimizer, m_lvArmy.get(), m_lvNames.get());
  }
  std::string Text(CKVQueryExpr* lvExpr, int32_t eType) {
    CZTString str;
    EXPECT_TRUE(lvExpr->ToExprString(str, eType));
    return str.c_str();
  }
  bool Start(KeltorPtr<CKVQueryExpr> lvExpr) {
    m_lvStarted = lvExpr;
    return lvExpr->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0, m_lvArmy.get(), m_lvNames.get());
  }
  CKeltorValue* Output() { return m_lvTarget->GetQueryTargetValueImpl(0); }
  // The objects of the live filter's output set, in index order.
  std::vector<CKeltorValue*> OutputObjects() {
    std::vector<CKeltorValue*> vec;
    CKeltorValue* lvOutput = Output();
    if (!lvOutput) return vec;
    for (CKeltorIterator it{KeltorValuePtr(lvOutput)}; it.IsValid(); it.Advance()) vec.push_back(it.GetValue());
    return vec;
  }

  CParseContext m_context;
  KeltorPtr<TKOTTarget> m_lvTarget;
  KeltorPtr<CKVPropList> m_lvNames;
  KeltorPtr<CKVQueryExpr> m_lvStarted;
  KeltorPtr<CKVQueryExprInst> m_lvInst;
};

TEST_F(KOTQueryTest, AFilterOverKeyedObjectsBecomesATwoSlotKOTFilterThatStillReadsAsAFilter) {
  KeltorPtr<CKVQueryExpr> lvFilter =
      CKVQueryExpr_Filter::Create(m_context, UnitsExpr().get(), Str("u").get(), SideAndRank("red", 3).get());
  KeltorPtr<CKVQueryExpr> lvOptimized = Optimize(lvFilter.get());
  auto* lvKOT = KeltorCast<CKVQueryExpr_KOTFilter>(lvOptimized.get());
  ASSERT_NE(lvKOT, nullptr);
  EXPECT_EQ(lvKOT->GetNumWhereExprs(), 2);
  EXPECT_EQ(lvKOT->GetNumWhereExprsSet(), 2);
  // The pair list yields its pairs in no defined order: each slot must pair a key with its own value.
  std::map<CKVPropDef*, std::string> mapSlots;
  for (int32_t nSlot = 0; nSlot < 2; ++nSlot)
    mapSlots[lvKOT->GetWherePropDef(nSlot).get()] = Text(lvKOT->GetWhereExpr(nSlot).get(), EXPR_STRING_PLAIN);
  EXPECT_EQ(mapSlots, (std::map<CKVPropDef*, std::string>{{Key("side"), "'red'"}, {Key("rank"), "3"}}));
  const std::string strText = Text(lvKOT, EXPR_STRING_XML_SAFE);
  EXPECT_EQ(strText.rfind("filter(?{u: u.", 0), 0u) << strText;
  EXPECT_NE(strText.find("u.side == 'red'"), std::string::npos) << strText;
  EXPECT_NE(strText.find(" AND u."), std::string::npos) << strText;
  EXPECT_NE(strText.find("u.rank == 3"), std::string::npos) << strText;
  EXPECT_EQ(strText.substr(strText.size() - 14), "}, self.units)") << strText;
  EXPECT_EQ(Text(lvKOT, EXPR_STRING_DEBUG).rfind("filter<KOT>(?{u: ", 0), 0u);

  KeltorPtr<CKVQueryExpr> lvFind =
      CKVQueryExpr_Find::Create(m_context, UnitsExpr().get(), Str("u").get(), SideAndRank("red", 3).get());
  KeltorPtr<CKVQueryExpr> lvKOTFind = Optimize(lvFind.get());
  ASSERT_NE(KeltorCast<CKVQueryExpr_KOTFind>(lvKOTFind.get()), nullptr);
  EXPECT_EQ(Text(lvKOTFind.get(), EXPR_STRING_DEBUG).rfind("find<KOT>(?{u: ", 0), 0u);
  EXPECT_EQ(Text(lvKOTFind.get(), EXPR_STRING_XML_SAFE).rfind("find(?{u: ", 0), 0u);
}

TEST_F(KOTQueryTest, AFilterThatCannotBeKeyedStaysAndAsksTheOptimiserAgain) {
  // An input whose stored objects cannot be known: the optimiser is asked to come back.
  KeltorPtr<CKVQueryExpr> lvFilter =
      CKVQueryExpr_Filter::Create(m_context, Lit(Int(1).get()).get(), Str("u").get(), SideAndRank("red", 3).get());
  CNameSpace objNameSpace(Pool(), 1, "Mod");
  CQueryOptimizer objOptimizer(&objNameSpace);
  EXPECT_EQ(Optimize(lvFilter.get(), &objOptimizer).get(), lvFilter.get());
  {
    // Without an optimiser nobody can come back: that is reported, and the node still stays.
    zt::test::LogCapture capture;
    EXPECT_EQ(Optimize(lvFilter.get()).get(), lvFilter.get());
    int nHits = 0;
    for (const std::string& str : capture.Texts()) nHits += str.rfind("pOptimizer is NULL in ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(nHits, 1);
  }
  // A pair naming a property the objects lack keeps the node too.
  KeltorPtr<CKVQueryExpr> lvOther = CKVQueryExpr_Filter::Create(m_context, UnitsExpr().get(), Str("u").get(),
                                                                KeyEquals("colour", Int(1).get()).get());
  EXPECT_EQ(Optimize(lvOther.get()).get(), lvOther.get());
}

TEST_F(KOTQueryTest, OneShotAnswersComeFromTheMatchingEntry) {
  KeltorPtr<TThing> lvA = AddUnit("a", 3, "red");
  AddUnit("b", 2, "red");
  KeltorPtr<TThing> lvC = AddUnit("c", 3, "red");
  KeltorPtr<CKVQueryExpr> lvFilter = Optimize(
      CKVQueryExpr_Filter::Create(m_context, UnitsExpr().get(), Str("u").get(), SideAndRank("red", 3).get()).get());
  KeltorValuePtr lvSet = lvFilter->Evaluate(m_lvArmy.get(), m_lvNames.get());
  ASSERT_NE(lvSet, nullptr);
  std::vector<CKeltorValue*> vec;
  for (CKeltorIterator it(lvSet); it.IsValid(); it.Advance()) vec.push_back(it.GetValue());
  EXPECT_EQ(vec, (std::vector<CKeltorValue*>{lvC.get(), lvA.get()}));

  KeltorPtr<CKVQueryExpr> lvFind = Optimize(
      CKVQueryExpr_Find::Create(m_context, UnitsExpr().get(), Str("u").get(), SideAndRank("red", 3).get()).get());
  EXPECT_EQ(lvFind->Evaluate(m_lvArmy.get(), m_lvNames.get()).get(), lvC.get());
  KeltorPtr<CKVQueryExpr> lvNone = Optimize(
      CKVQueryExpr_Find::Create(m_context, UnitsExpr().get(), Str("u").get(), SideAndRank("blue", 3).get()).get());
  EXPECT_TRUE(lvNone->Evaluate(m_lvArmy.get(), m_lvNames.get())->IsNull());
}

TEST_F(KOTQueryTest, AnIncompleteNodeMakesNoInstance) {
  for (bool bFind : {false, true}) {
    KeltorPtr<CKVQueryExprKOTKeyed> lvNode;
    if (bFind)
      lvNode = CKVQueryExpr_KOTFind::Create(m_context, UnitsExpr().get(), Str("u").get(), m_lvUnitDef, 2);
    else
      lvNode = CKVQueryExpr_KOTFilter::Create(m_context, UnitsExpr().get(), Str("u").get(), m_lvUnitDef, 2);
    ASSERT_TRUE(lvNode->SetWhereExpr(0, Key("side"), Lit(Str("red").get()).get()));
    zt::test::LogCapture capture;
    EXPECT_EQ(lvNode->CreateInstance(m_lvTarget.get(), 0, m_lvArmy.get(), m_lvNames.get()), nullptr);
    const std::string strPrefix = "Tried to create an instance when only 1 of 2 where expressions had been set in ";
    int nHits = 0;
    for (const zt::test::LogRecord& rec : capture.Records()) {
      if (rec.strText.rfind(strPrefix, 0) != 0) continue;
      ++nHits;
      EXPECT_EQ(rec.strFunction,
                bFind ? "CKVQueryExpr_KOTFind::CreateInstance" : "CKVQueryExpr_KOTFilter::CreateInstance");
    }
    EXPECT_EQ(nHits, 1);
  }
}

TEST_F(KOTQueryTest, ALiveKOTFilterChangesOnlyByTheObjectsOfItsEntry) {
  KeltorPtr<TThing> lvA = AddUnit("a", 3, "red");
  AddUnit("b", 2, "red");
  ASSERT_TRUE(Start(Optimize(
      CKVQueryExpr_Filter::Create(m_context, UnitsExpr().get(), Str("u").get(), SideAndRank("red", 3).get()).get())));
  EXPECT_EQ(OutputObjects(), (std::vector<CKeltorValue*>{lvA.get()}));
  KeltorPtr<TThing> lvC = AddUnit("c", 3, "red");
  EXPECT_EQ(OutputObjects().size(), 2u);
  SetKey(lvA.get(), "rank", Int(4).get());
  EXPECT_EQ(OutputObjects(), (std::vector<CKeltorValue*>{lvC.get()}));
  SetKey(lvC.get(), "side", Str("blue").get());
  ASSERT_NE(Output(), nullptr);  // the set stays published, empty
  EXPECT_TRUE(OutputObjects().empty());
  KeltorPtr<TThing> lvD = AddUnit("d", 3, "red");
  EXPECT_EQ(OutputObjects(), (std::vector<CKeltorValue*>{lvD.get()}));
}

TEST_F(KOTQueryTest, ALiveKOTFindFollowsTheNewestObjectAndFallsBackWhenItLeaves) {
  ASSERT_TRUE(Start(Optimize(
      CKVQueryExpr_Find::Create(m_context, UnitsExpr().get(), Str("u").get(), SideAndRank("red", 3).get()).get())));
  ASSERT_NE(Output(), nullptr);
  EXPECT_TRUE(Output()->IsNull());
  KeltorPtr<TThing> lvA = AddUnit("a", 3, "red");
  EXPECT_EQ(Output(), lvA.get());
  KeltorPtr<TThing> lvB = AddUnit("b", 3, "red");
  EXPECT_EQ(Output(), lvB.get());
  SetKey(lvB.get(), "rank", Int(1).get());
  EXPECT_EQ(Output(), lvA.get());
  SetKey(lvA.get(), "rank", Int(1).get());
  ASSERT_NE(Output(), nullptr);
  EXPECT_TRUE(Output()->IsNull());
}

TEST_F(KOTQueryTest, LiveLinesNameTheKindsOwnClassAndFile) {
  // The shared live code logs under each kind's names, not under the base they share.
  for (bool bFind : {false, true}) {
    KeltorPtr<CKVQueryExpr> lvExpr =
        bFind ? KeltorPtr<CKVQueryExpr>(CKVQueryExpr_Find::Create(m_context, UnitsExpr().get(), Str("u").get(),
                                                                  SideAndRank("red", 3).get()))
              : KeltorPtr<CKVQueryExpr>(CKVQueryExpr_Filter::Create(m_context, UnitsExpr().get(), Str("u").get(),
                                                                    SideAndRank("red", 3).get()));
    zt::test::ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_DEBUG);
    zt::test::LogCapture capture;
    ASSERT_TRUE(Start(Optimize(lvExpr.get())));
    const std::string strKind = bFind ? "KOTFind" : "KOTFilter";
    int nHits = 0;
    for (const zt::test::LogRecord& rec : capture.Records()) {
      if (rec.strText.rfind("Initializing the KOT index in ", 0) != 0) continue;
      ++nHits;
      EXPECT_EQ(rec.strFunction, "CKVQueryExprInst_" + strKind + "::InitKOTIndex");
      EXPECT_EQ(rec.strFile, "CKVQueryExpr_" + strKind);
    }
    EXPECT_EQ(nHits, 1) << strKind;
    m_lvStarted->StopUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0);
    m_lvStarted = nullptr;
    m_lvInst = nullptr;
  }
}

TEST_F(KOTQueryTest, TheOptimiserSweepsTopLevelQueriesWhileTheyMakeProgress) {
  struct Case {
    std::vector<int> vecAskAgain;
    const char* szSummary;
    std::vector<int> vecCalls;
  };
  const Case cases[] = {
      {{0, 2, 2}, "Mod: 2 queries might not have been fully optimized", {1, 2, 2}},
      {{1, 0}, "Mod: Successfully optimized all top level queries.", {2, 1}},
      {{}, nullptr, {}},
  };
  for (const Case& c : cases) {
    KeltorPtr<CKVPropList> lvModule = CKVPropList::Create(Pool(), nullptr);
    std::vector<KeltorPtr<TStubbornQuery>> vecQueries;
    for (size_t i = 0; i < c.vecAskAgain.size(); ++i) {
      vecQueries.push_back(Pool()->CreateValue<TStubbornQuery>());
      vecQueries.back()->m_nAskAgain = c.vecAskAgain[i];
      ASSERT_TRUE(lvModule->AddPropValueImpl(Name(("q" + std::to_string(i)).c_str()).get(), vecQueries.back().get()));
    }
    CNameSpace objNameSpace(Pool(), 1, "Mod");
    objNameSpace.SetModuleValue(lvModule.get());
    zt::test::ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_DEBUG);
    zt::test::LogCapture capture;
    CQueryOptimizer objOptimizer(&objNameSpace);
    EXPECT_TRUE(objOptimizer.OptimizeModule());
    if (c.szSummary) {
      EXPECT_EQ(capture.Count(c.szSummary), 1u) << c.szSummary;
    } else {
      // A module without query values: no per-query or summary line.
      for (const std::string& str : capture.Texts()) EXPECT_EQ(str.rfind("Mod: ", 0), std::string::npos) << str;
    }
    for (size_t i = 0; i < vecQueries.size(); ++i) EXPECT_EQ(vecQueries[i]->m_nCalls, c.vecCalls[i]) << i;
    objNameSpace.SetModuleValue(nullptr);
  }
}

}  // namespace
