// Property paths, base.a.b...: one live instance follows the whole chain, re-walking only from the
// step that changed; the one-shot value; the fold of a constant front, which keeps printing as the
// path it stands for; and the text form.
#include "virizorave/query/CKVQueryExpr_PropPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "virizorave/dispatch/CDispatchTargetLink.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_PropRef.h"
#include "virizorave/tests/query/QueryTestSupport.h"
#include "virizorave/values/CKVString.h"

namespace zt::test {
namespace {

// A value whose properties are fixed when it is made: it sends no change messages, so a path
// through it is constant.
class TPathFixed : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TPathFixed> s_typeData("testPathFixed", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  void DestroyValue() override { m_mapProps.clear(); }
  using CKeltorValue::GetInstancePropValue;
  KeltorValuePtr GetInstancePropValue(CKVString* kvPropName) override {
    auto it = m_mapProps.find(kvPropName->GetChars());
    return it == m_mapProps.end() ? nullptr : it->second;
  }
  std::map<std::string, KeltorValuePtr> m_mapProps;
};

class PropPathTest : public QueryExprTest {
 protected:
  void SetUp() override {
    StartPool<TInt, TFloat, TStr, TPlain, TQueryRecorder, TSource, TSourceInst, TShapeNode, TPathFixed>();
    m_lvTarget = m_pPool->CreateValue<TQueryRecorder>();
    m_lvSelf = Int(100);
    m_lvNames = Int(0);
    m_context = CParseContext(m_pPool);
  }
  void TearDown() override {
    if (m_lvInst) EXPECT_TRUE(Stop(m_lvPath.get()));
    m_lvBase = nullptr;
    m_lvPath = nullptr;
    QueryExprTest::TearDown();
  }

  KeltorPtr<CKVString> Name(const char* sz) { return m_pPool->GetPropName(sz); }
  std::vector<KeltorPtr<CKVString>> Names(std::initializer_list<const char*> names) {
    std::vector<KeltorPtr<CKVString>> vec;
    for (const char* sz : names) vec.push_back(Name(sz));
    return vec;
  }
  // A list that reports its changes, holding the given properties.
  KeltorPtr<CKVPropList> List(std::initializer_list<std::pair<const char*, KeltorValuePtr>> props = {}) {
    KeltorPtr<CKVPropList> lvList = CKVPropList::Create(m_pPool, nullptr);
    for (const auto& [szName, lvValue] : props) lvList->SetPropValueImpl(Name(szName).get(), lvValue.get());
    return lvList;
  }
  KeltorPtr<TPathFixed> Fixed(std::initializer_list<std::pair<const char*, KeltorValuePtr>> props) {
    KeltorPtr<TPathFixed> lv = m_pPool->CreateValue<TPathFixed>();
    for (const auto& [szName, lvValue] : props) lv->m_mapProps[szName] = lvValue;
    return lv;
  }
  void Set(CKVPropList* lvList, const char* szName, KeltorValuePtr lvValue) {
    lvList->SetPropValueImpl(Name(szName).get(), lvValue.get());
  }
  // base.<names> over a hand-driven base.
  void MakePath(KeltorValuePtr lvBaseValue, std::initializer_list<const char*> names) {
    m_lvBase = Source("base", lvBaseValue);
    m_lvPath = CKVQueryExpr_PropPath::Create(m_context, m_lvBase.get(), Names(names));
    ASSERT_NE(m_lvPath, nullptr);
  }
  CKVQueryExprInst_PropPath* Inst() { return KeltorPtrCast<CKVQueryExprInst_PropPath>(m_lvInst); }
  std::vector<CDispatcher*> Links() {
    std::vector<CDispatcher*> vec;
    for (CDispatchTargetLink* pLink = Inst()->GetMsgDispatchListImpl()->GetHeadLink(); pLink;
         pLink = pLink->GetNextInDispatchList())
      if (!pLink->IsDestroyPending()) vec.push_back(pLink->GetDispatcher());
    // Newest first in the list: the steps' order is the reverse.
    std::reverse(vec.begin(), vec.end());
    return vec;
  }
  // What a one-shot evaluation of the same path gives now.
  std::string Evaluated() { return ValueText(m_lvPath->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()); }

  KeltorPtr<TSource> m_lvBase;
  KeltorPtr<CKVQueryExpr_PropPath> m_lvPath;
};

// ---- Live instance

TEST_F(PropPathTest, TheOutputIsTheEndOfTheChainWithOneLinkPerStep) {
  KeltorPtr<CKVPropList> lvB = List({{"c", Int(1)}});
  KeltorPtr<CKVPropList> lvA = List({{"b", lvB}});
  MakePath(lvA, {"b", "c"});
  ASSERT_TRUE(Start(m_lvPath.get()));
  EXPECT_EQ(m_lvTarget->Output(), "1");
  EXPECT_EQ(Links(), (std::vector<CDispatcher*>{lvA.get(), lvB.get()}));
  Set(lvB.get(), "c", Int(2));
  Set(lvB.get(), "other", Int(9));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "set 0 2"}));
  EXPECT_EQ(Links(), (std::vector<CDispatcher*>{lvA.get(), lvB.get()})) << "a change at the end re-links nothing";
  EXPECT_EQ(m_lvInst->GetChildValue(0), lvA.get());
}

TEST_F(PropPathTest, AChangeInTheMiddleMovesTheLaterStepsWithoutClearingTheOutput) {
  KeltorPtr<CKVPropList> lvC = List({{"d", Int(1)}});
  KeltorPtr<CKVPropList> lvB = List({{"c", lvC}});
  KeltorPtr<CKVPropList> lvA = List({{"b", lvB}});
  KeltorPtr<CKVPropList> lvC2 = List({{"d", Int(2)}});
  KeltorPtr<CKVPropList> lvB2 = List({{"c", lvC2}});
  MakePath(lvA, {"b", "c", "d"});
  ASSERT_TRUE(Start(m_lvPath.get()));
  Set(lvA.get(), "b", lvB2);
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "set 0 2"}));
  EXPECT_EQ(Links(), (std::vector<CDispatcher*>{lvA.get(), lvB2.get(), lvC2.get()}));
  EXPECT_EQ(Inst()->GetBaseValue(1), lvB2.get());
  // The objects the chain left are no longer heard.
  Set(lvB.get(), "c", List({{"d", Int(7)}}));
  Set(lvC.get(), "d", Int(8));
  EXPECT_EQ(m_lvTarget->Output(), "2");
  EXPECT_EQ(Evaluated(), "2");
}

TEST_F(PropPathTest, AnObjectMetAtTwoStepsIsUpdatedAtTheFirst) {
  // a.next = b, b.next = a: the path base.next.next.next stores a at steps 0 and 2.
  KeltorPtr<CKVPropList> lvA = List();
  KeltorPtr<CKVPropList> lvB = List({{"next", lvA}});
  Set(lvA.get(), "next", lvB);
  MakePath(lvA, {"next", "next", "next"});
  ASSERT_TRUE(Start(m_lvPath.get()));
  ASSERT_EQ(Inst()->GetBaseValue(2), lvA.get());
  EXPECT_EQ(m_lvTarget->Output(), ValueText(lvB.get()));
  KeltorPtr<CKVPropList> lvE = List();
  KeltorPtr<CKVPropList> lvD = List({{"next", lvE}});
  KeltorPtr<CKVPropList> lvC = List({{"next", lvD}});
  m_lvTarget->m_vecEvents.clear();
  Set(lvA.get(), "next", lvC);
  // Updated at step 2 alone, the output would be c; from step 0 the chain is a, c, d.
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 " + ValueText(lvE.get())}));
  EXPECT_EQ(Links(), (std::vector<CDispatcher*>{lvA.get(), lvC.get(), lvD.get()}));
  EXPECT_EQ(Evaluated(), ValueText(lvE.get()));
  // Break the cycle so the lists can go.
  lvB->RemovePropValueImpl(Name("next").get());
}

TEST_F(PropPathTest, AnObjectMetAgainUnderAnotherNameIsHeardForThatName) {
  // o.self == o: the path base.self.val stores o at steps 0 and 1, reading different names. A
  // change of val is the second step's, though o's first step reads self.
  KeltorPtr<CKVPropList> lvO = List({{"val", Int(1)}});
  Set(lvO.get(), "self", lvO);
  MakePath(lvO, {"self", "val"});
  ASSERT_TRUE(Start(m_lvPath.get()));
  EXPECT_EQ(m_lvTarget->Output(), "1");
  Set(lvO.get(), "val", Int(5));
  EXPECT_EQ(m_lvTarget->Output(), "5");
  EXPECT_EQ(Evaluated(), "5");
  ASSERT_TRUE(Stop(m_lvPath.get()));
  lvO->RemovePropValueImpl(Name("self").get());
}

TEST_F(PropPathTest, ANullValueAtAStepClearsTheRestAndTheOutputUntilAValueReturns) {
  KeltorPtr<CKVPropList> lvB = List({{"c", Int(1)}});
  KeltorPtr<CKVPropList> lvA = List({{"b", lvB}});
  MakePath(lvA, {"b", "c"});
  ASSERT_TRUE(Start(m_lvPath.get()));
  Set(lvA.get(), "b", KeltorValuePtr(m_pPool->GetNull()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "clear 0"}));
  EXPECT_EQ(Links(), (std::vector<CDispatcher*>{lvA.get()}));
  EXPECT_EQ(Inst()->GetBaseValue(1), m_pPool->GetNull());
  Set(lvA.get(), "b", List({{"c", Int(3)}}));
  EXPECT_EQ(m_lvTarget->Output(), "3");
}

TEST_F(PropPathTest, AMissingPropertyIsLoggedClearsTheOutputAndResumesWhenAdded) {
  KeltorPtr<CKVPropList> lvB = List();
  KeltorPtr<CKVPropList> lvA = List({{"b", lvB}});
  MakePath(lvA, {"b", "c"});
  LogCapture capture;
  ASSERT_TRUE(Start(m_lvPath.get()));
  EXPECT_EQ(capture.Count("'c' is not a valid property of " + std::string(lvB->ToSafeDebugCStr()) + " in " +
                          m_lvInst->ToSafeDebugCStr()),
            1u)
      << ::testing::PrintToString(capture.Texts());
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"clear 0"}));
  Set(lvB.get(), "c", Int(4));
  EXPECT_EQ(m_lvTarget->Output(), "4");
  lvB->RemovePropValueImpl(Name("c").get());
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
}

TEST_F(PropPathTest, WhileTheRunnableStartsAMissingPropertyWaitsInThePoolsTable) {
  m_pPool->SetCollectUnresolvedQueries(true);
  KeltorPtr<CKVPropList> lvB = List();
  MakePath(List({{"b", lvB}}), {"b", "c"});
  ASSERT_TRUE(Start(m_lvPath.get()));
  EXPECT_EQ(m_pPool->GetNumUnresolvedQueries(), 1u);
  Set(lvB.get(), "c", Int(2));
  EXPECT_EQ(m_pPool->GetNumUnresolvedQueries(), 0u);
  m_pPool->SetCollectUnresolvedQueries(false);
}

TEST_F(PropPathTest, AWithdrawnBaseOrAStopClearsTheOutputAndEveryLink) {
  for (bool bStop : {false, true}) {
    KeltorPtr<CKVPropList> lvB = List({{"c", Int(1)}});
    MakePath(List({{"b", lvB}}), {"b", "c"});
    m_lvTarget->m_vecEvents.clear();
    ASSERT_TRUE(Start(m_lvPath.get()));
    KeltorPtr<CKVQueryExprInst> lvInst = m_lvInst;
    if (bStop) {
      ASSERT_TRUE(Stop(m_lvPath.get()));
    } else {
      m_lvBase->Withdraw();
    }
    EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "clear 0"})) << bStop;
    EXPECT_TRUE(KeltorPtrCast<CKVQueryExprInst_PropPath>(lvInst)->GetMsgDispatchListImpl()->IsEmpty()) << bStop;
    if (!bStop) ASSERT_TRUE(Stop(m_lvPath.get()));
  }
}

TEST_F(PropPathTest, OnlyChildZeroIsTheOutsideWorlds) {
  MakePath(List({{"b", List({{"c", Int(1)}})}}), {"b", "c"});
  ASSERT_TRUE(Start(m_lvPath.get()));
  LogCapture capture;
  EXPECT_EQ(m_lvInst->GetChildValue(1), nullptr);
  EXPECT_FALSE(m_lvInst->SetChildValue(3, Int(1).get()));
  EXPECT_EQ(capture.Count("nChildIndex == 0 is false in " + std::string(m_lvInst->ToSafeDebugCStr())), 1u);
  EXPECT_EQ(capture.Count("nChildIndex <= m_kvExpr->GetPropNameCount() is false in " +
                          std::string(m_lvInst->ToSafeDebugCStr())),
            1u)
      << ::testing::PrintToString(capture.Texts());
  EXPECT_EQ(m_lvTarget->Output(), "1");
}

// ---- Node

TEST_F(PropPathTest, CreationWantsTwoOrMoreNames) {
  KeltorPtr<TSource> lvBase = Source("x");
  LogCapture capture;
  EXPECT_EQ(CKVQueryExpr_PropPath::Create(m_context, lvBase.get(), Names({"a"})), nullptr);
  EXPECT_TRUE(capture.Contains("rVecPropNames.size() > 1 is false"));
  KeltorPtr<CKVQueryExpr_PropPath> lvPath = CKVQueryExpr_PropPath::Create(m_context, lvBase.get(), Names({"a", "b"}));
  ASSERT_NE(lvPath, nullptr);
  EXPECT_EQ(Text(lvPath.get(), EXPR_STRING_PLAIN), "x.a.b");
  EXPECT_EQ(lvPath->GetPropName(2), nullptr);
}

TEST_F(PropPathTest, EvaluationGivesTheEndOfTheChainOrAnErrorNamingTheStep) {
  KeltorPtr<CKVPropList> lvB = List();
  MakePath(List({{"b", lvB}}), {"b", "c"});
  LogCapture capture;
  KeltorValuePtr lvResult = m_lvPath->Evaluate(m_lvSelf.get(), m_lvNames.get());
  auto* lvError = KeltorPtrCast<CKVError>(lvResult);
  ASSERT_NE(lvError, nullptr);
  EXPECT_EQ(std::string(lvError->GetMessage()->GetChars()),
            "'c' is not a property of " + std::string(lvB->ToSafeDebugCStr()) + " in " + m_lvPath->ToSafeDebugCStr());
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
  Set(lvB.get(), "c", Int(6));
  EXPECT_EQ(Evaluated(), "6");
}

TEST_F(PropPathTest, AConstantFrontFoldsAndStillPrintsAsThePath) {
  struct Case {
    std::initializer_list<const char*> names;
    int32_t nConstantSteps;  // steps through fixed values before the first list
    const char* szKind;      // what the optimiser gives
  };
  const Case arrCases[] = {
      {{"b", "c"}, 2, "QueryExpr_Literal"},
      {{"b", "c"}, 1, "QueryExpr_PropRef"},
      {{"b", "c", "d"}, 1, "QueryExpr_PropPath"},
      {{"b", "c", "d"}, 2, "QueryExpr_PropRef"},
      {{"b", "c", "d"}, 0, "QueryExpr_PropPath"},
  };
  for (const Case& rCase : arrCases) {
    const std::vector<const char*> vecNames(rCase.names);
    // The last value, then each step's owner from the end: fixed for the constant front.
    KeltorValuePtr lvValue = Int(5);
    for (int32_t i = static_cast<int32_t>(vecNames.size()) - 1; i >= 0; --i) {
      if (i < rCase.nConstantSteps)
        lvValue = Fixed({{vecNames[i], lvValue}});
      else
        lvValue = List({{vecNames[i], lvValue}});
    }
    KeltorPtr<TSource> lvA = Source("a");
    KeltorPtr<CKVQueryExpr_Literal> lvBase = CKVQueryExpr_Literal::Create(m_context, lvValue.get(), lvA.get());
    KeltorPtr<CKVQueryExpr_PropPath> lvPath = CKVQueryExpr_PropPath::Create(m_context, lvBase.get(), Names(rCase.names));
    const std::string strWritten = Text(lvPath.get(), EXPR_STRING_PLAIN);
    KeltorPtr<CKVQueryExpr> lvOptimized = lvPath->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
    ASSERT_NE(lvOptimized, nullptr);
    EXPECT_STREQ(lvOptimized->GetTypeData()->GetName(), rCase.szKind) << strWritten << " " << rCase.nConstantSteps;
    EXPECT_EQ(Text(lvOptimized.get(), EXPR_STRING_PLAIN), strWritten) << rCase.nConstantSteps;
    EXPECT_EQ(ValueText(lvOptimized->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), "5") << strWritten;
    if (rCase.nConstantSteps == 1 && vecNames.size() == 3) {
      EXPECT_EQ(lvOptimized.get(), lvPath.get()) << "changed in place";
      EXPECT_EQ(lvPath->GetPropNameCount(), 2);
    }
  }
}

TEST_F(PropPathTest, AConstantWithoutTheNextPropertyKeepsTheNodeAfterAMessage) {
  KeltorPtr<TPathFixed> lvInner = Fixed({});
  KeltorPtr<TPathFixed> lvOuter = Fixed({{"b", lvInner}});
  KeltorPtr<TSource> lvA = Source("a");
  KeltorPtr<CKVQueryExpr_Literal> lvBase = CKVQueryExpr_Literal::Create(m_context, lvOuter.get(), lvA.get());
  KeltorPtr<CKVQueryExpr_PropPath> lvPath = CKVQueryExpr_PropPath::Create(m_context, lvBase.get(), Names({"b", "c"}));
  LogCapture capture;
  EXPECT_EQ(lvPath->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), lvPath.get());
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Value " + std::string(lvInner->ToSafeDebugCStr()) +
                                                       " didn't have a property named c when resolving " +
                                                       lvPath->ToSafeDebugCStr()}));
}

}  // namespace
}  // namespace zt::test
