// Property references, base.name: the live instance follows the base value's property through
// that value's dispatcher, moves its one subscription when the base changes, and reports a
// missing property at once or, while the pool's runnable starts, through the table of
// unresolved queries; the one-shot value, the fold of a constant base and the text form.
#include "virizorave/query/CKVQueryExpr_PropRef.h"

#include <gtest/gtest.h>

#include "virizorave/dispatch/CDispatchTargetLink.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"
#include "virizorave/tests/query/QueryTestSupport.h"
#include "virizorave/values/CKVString.h"

namespace zt::test {
namespace {

class PropRefTest : public QueryExprTest {
 protected:
  void TearDown() override {
    // The starter keeps the nodes alive until its instance has stopped.
    if (m_lvInst) EXPECT_TRUE(Stop(m_lvRef.get()));
    m_lvBase = nullptr;
    m_lvRef = nullptr;
    QueryExprTest::TearDown();
  }

  KeltorPtr<CKVString> Name(const char* sz) { return m_pPool->GetPropName(sz); }
  // A list holding p (when given a value) that reports its changes.
  KeltorPtr<CKVPropList> List(KeltorValuePtr lvP = nullptr) {
    KeltorPtr<CKVPropList> lvList = CKVPropList::Create(m_pPool, nullptr);
    if (lvP) lvList->SetPropValueImpl(Name("p").get(), lvP.get());
    return lvList;
  }
  // base.p over a hand-driven base.
  void MakeRef(KeltorValuePtr lvBaseValue) {
    m_lvBase = Source("base", lvBaseValue);
    m_lvRef = CKVQueryExpr_PropRef::Create(m_context, m_lvBase.get(), Name("p").get());
    ASSERT_NE(m_lvRef, nullptr);
  }
  CKVQueryExprInst_PropRef* Inst() { return KeltorPtrCast<CKVQueryExprInst_PropRef>(m_lvInst); }
  // The dispatchers the instance listens to.
  std::vector<CDispatcher*> Links() {
    std::vector<CDispatcher*> vec;
    for (CDispatchTargetLink* pLink = Inst()->GetMsgDispatchListImpl()->GetHeadLink(); pLink;
         pLink = pLink->GetNextInDispatchList())
      vec.push_back(pLink->GetDispatcher());
    return vec;
  }
  std::string InstText() { return m_lvInst->ToSafeDebugCStr(); }

  KeltorPtr<TSource> m_lvBase;
  KeltorPtr<CKVQueryExpr_PropRef> m_lvRef;
};

// ---- Live instance

TEST_F(PropRefTest, TheOutputFollowsThePropertyOfTheBaseValue) {
  KeltorPtr<CKVPropList> lvList = List(Int(1));
  MakeRef(lvList);
  ASSERT_TRUE(Start(m_lvRef.get()));
  EXPECT_EQ(m_lvTarget->Output(), "1");
  EXPECT_EQ(Links(), (std::vector<CDispatcher*>{lvList.get()}));
  lvList->SetPropValueImpl(Name("p").get(), Int(5).get());
  lvList->SetPropValueImpl(Name("q").get(), Int(6).get());
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "set 0 5"}))
      << "another property's change is not this reference's";
  EXPECT_EQ(m_lvInst->GetChildValue(0), lvList.get());
}

TEST_F(PropRefTest, ABaseSwitchingValuesMovesItsOneLinkAndReplacesTheOutputWithoutClearing) {
  KeltorPtr<CKVPropList> lvFirst = List(Int(1));
  KeltorPtr<CKVPropList> lvSecond = List(Int(2));
  MakeRef(lvFirst);
  ASSERT_TRUE(Start(m_lvRef.get()));
  m_lvBase->Deliver(lvSecond);
  EXPECT_EQ(Links(), (std::vector<CDispatcher*>{lvSecond.get()}));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "set 0 2"}));
  lvFirst->SetPropValueImpl(Name("p").get(), Int(7).get());
  EXPECT_EQ(m_lvTarget->Output(), "2") << "the former base is no longer heard";
}

TEST_F(PropRefTest, ABaseSwitchingAfterItsPropertyWentLeavesNoLinkBehind) {
  KeltorPtr<CKVPropList> lvFirst = List(Int(1));
  KeltorPtr<CKVPropList> lvSecond = List(Int(2));
  MakeRef(lvFirst);
  ASSERT_TRUE(Start(m_lvRef.get()));
  lvFirst->RemovePropValueImpl(Name("p").get());
  m_lvBase->Deliver(lvSecond);
  EXPECT_EQ(Links(), (std::vector<CDispatcher*>{lvSecond.get()}));
}

TEST_F(PropRefTest, AnEqualBaseDeliveredAgainChangesNothing) {
  KeltorPtr<CKVPropList> lvList = List(Int(1));
  MakeRef(lvList);
  ASSERT_TRUE(Start(m_lvRef.get()));
  m_lvBase->Deliver(lvList);
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1"}));
  EXPECT_EQ(Links(), (std::vector<CDispatcher*>{lvList.get()}));
}

TEST_F(PropRefTest, ANullBaseOrAWithdrawnBaseClearsTheOutputAndEveryLink) {
  for (bool bWithdraw : {false, true}) {
    KeltorPtr<CKVPropList> lvList = List(Int(1));
    MakeRef(lvList);
    m_lvTarget->m_vecEvents.clear();
    ASSERT_TRUE(Start(m_lvRef.get()));
    if (bWithdraw)
      m_lvBase->Withdraw();
    else
      m_lvBase->Deliver(KeltorValuePtr(m_pPool->GetNull()));
    EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "clear 0"})) << bWithdraw;
    EXPECT_TRUE(Links().empty()) << bWithdraw;
    EXPECT_EQ(m_lvInst->GetChildValue(0), nullptr) << bWithdraw;
    ASSERT_TRUE(Stop(m_lvRef.get()));
  }
}

TEST_F(PropRefTest, AStopWithdrawsTheOutputAndUnlinks) {
  KeltorPtr<CKVPropList> lvList = List(Int(1));
  MakeRef(lvList);
  ASSERT_TRUE(Start(m_lvRef.get()));
  KeltorPtr<CKVQueryExprInst> lvInst = m_lvInst;
  LogCapture capture;
  ASSERT_TRUE(Stop(m_lvRef.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "clear 0"}));
  EXPECT_TRUE(KeltorPtrCast<CKVQueryExprInst_PropRef>(lvInst)->GetMsgDispatchListImpl()->IsEmpty());
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
  EXPECT_TRUE(m_lvBase->m_vecRunning.empty());
}

TEST_F(PropRefTest, APropertyRemovedClearsTheOutputAndAddedAgainSetsIt) {
  KeltorPtr<CKVPropList> lvList = List(Int(1));
  MakeRef(lvList);
  ASSERT_TRUE(Start(m_lvRef.get()));
  lvList->RemovePropValueImpl(Name("p").get());
  EXPECT_EQ(m_lvTarget->Output(), "(null)");
  lvList->SetPropValueImpl(Name("p").get(), Int(3).get());
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 1", "clear 0", "set 0 3"}));
  EXPECT_EQ(Links(), (std::vector<CDispatcher*>{lvList.get()}));
}

TEST_F(PropRefTest, AMissingPropertyIsLoggedAtOnceAndHeardWhenItIsAdded) {
  KeltorPtr<CKVPropList> lvList = List();
  MakeRef(lvList);
  LogCapture capture;
  ASSERT_TRUE(Start(m_lvRef.get()));
  const std::string strLine = "'p' is not a valid property of " + std::string(lvList->ToSafeDebugCStr()) + " in " +
                              InstText();
  ASSERT_EQ(capture.Count(strLine), 1u) << ::testing::PrintToString(capture.Texts());
  for (const LogRecord& rRecord : capture.Records()) {
    if (rRecord.strText != strLine) continue;
    EXPECT_EQ(rRecord.strSource, "Virizorave");
    EXPECT_EQ(rRecord.nLevel, 1);
  }
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"clear 0"}));
  lvList->SetPropValueImpl(Name("p").get(), Int(4).get());
  EXPECT_EQ(m_lvTarget->Output(), "4");
}

TEST_F(PropRefTest, WhileTheRunnableStartsAMissingPropertyWaitsInThePoolsTable) {
  m_pPool->SetCollectUnresolvedQueries(true);
  KeltorPtr<CKVPropList> lvEmpty = List();
  MakeRef(lvEmpty);
  LogCapture capture;
  ASSERT_TRUE(Start(m_lvRef.get()));
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
  EXPECT_EQ(m_pPool->GetNumUnresolvedQueries(), 1u);
  // A later base that has the property resolves it.
  m_lvBase->Deliver(List(Int(2)));
  EXPECT_EQ(m_pPool->GetNumUnresolvedQueries(), 0u);
  // So does the property arriving on the base.
  m_lvBase->Deliver(lvEmpty);
  EXPECT_EQ(m_pPool->GetNumUnresolvedQueries(), 1u);
  lvEmpty->SetPropValueImpl(Name("p").get(), Int(3).get());
  EXPECT_EQ(m_pPool->GetNumUnresolvedQueries(), 0u);
  EXPECT_EQ(m_lvTarget->Output(), "3");
  m_pPool->SetCollectUnresolvedQueries(false);
}

TEST_F(PropRefTest, TheStillUnresolvedAreReportedWhenTheStartIsOver) {
  m_pPool->SetCollectUnresolvedQueries(true);
  KeltorPtr<CKVPropList> lvEmpty = List();
  MakeRef(lvEmpty);
  ASSERT_TRUE(Start(m_lvRef.get()));
  const std::string strLine = "'p' is not a valid property of " + std::string(lvEmpty->ToSafeDebugCStr()) + " in " +
                              InstText();
  m_pPool->SetCollectUnresolvedQueries(false);
  LogCapture capture;
  EXPECT_TRUE(m_pPool->HandleUnresolvedQueries());
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{strLine}));
}

TEST_F(PropRefTest, AChildIndexOtherThanZeroIsRefused) {
  MakeRef(List(Int(1)));
  ASSERT_TRUE(Start(m_lvRef.get()));
  LogCapture capture;
  EXPECT_FALSE(m_lvInst->SetChildValue(1, Int(1).get()));
  EXPECT_FALSE(m_lvInst->ClearChildValue(1));
  EXPECT_EQ(capture.Count("nChildIndex == 0 is false in " + InstText()), 2u);
  EXPECT_EQ(m_lvTarget->Output(), "1");
}

TEST_F(PropRefTest, ASecondBaseValueWithoutClearingIsRefused) {
  MakeRef(List(Int(1)));
  ASSERT_TRUE(Start(m_lvRef.get()));
  LogCapture capture;
  EXPECT_FALSE(Inst()->SetBaseValue(List(Int(2)).get()));
  EXPECT_TRUE(capture.Contains("m_kvBaseValue == 0 is false in " + InstText()));
  EXPECT_EQ(m_lvTarget->Output(), "1");
}

TEST_F(PropRefTest, TheTreeDumpShowsTheBaseAsTheLastChild) {
  MakeRef(List(Int(1)));
  ASSERT_TRUE(Start(m_lvRef.get()));
  TTreeLines lines;
  m_lvRef->WalkQueryTree(lines, m_lvInst.get(), m_lvSelf.get(), m_lvNames.get(), "root", 0);
  ASSERT_EQ(lines.m_vecLines.size(), 2u);
  EXPECT_EQ(lines.m_vecLines[0], "root prop ref = [int 1] [0] | test.kmd(3:7) | base.p");
  EXPECT_EQ(lines.m_vecLines[1].rfind("  base source = ", 0), 0u) << lines.m_vecLines[1];
  EXPECT_NE(lines.m_vecLines[1].find(" [2] | base"), std::string::npos) << lines.m_vecLines[1];
}

// ---- One-shot value and optimisation

TEST_F(PropRefTest, EvaluationGivesThePropertyOrAnErrorWithoutLogging) {
  MakeRef(List(Int(1)));
  EXPECT_EQ(ValueText(m_lvRef->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), "1");

  KeltorPtr<CKVPropList> lvEmpty = List();
  m_lvBase->m_lvValue = lvEmpty;
  LogCapture capture;
  KeltorValuePtr lvResult = m_lvRef->Evaluate(m_lvSelf.get(), m_lvNames.get());
  auto* lvError = KeltorPtrCast<CKVError>(lvResult);
  ASSERT_NE(lvError, nullptr);
  EXPECT_EQ(std::string(lvError->GetMessage()->GetChars()), "'p' is not a property of " +
                                                                std::string(lvEmpty->ToSafeDebugCStr()) + " in " +
                                                                m_lvRef->ToSafeDebugCStr());
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
}

TEST_F(PropRefTest, AFailedBaseIsHandedOnAsItIs) {
  MakeRef(nullptr);
  KeltorValuePtr lvError(m_pPool->CreateError("no base").get());
  m_lvBase->m_lvValue = lvError;
  LogCapture capture;
  EXPECT_EQ(m_lvRef->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(), lvError.get());
  EXPECT_EQ(capture.Count("ERROR IN " + std::string(m_lvRef->ToSafeDebugCStr()) + " (kvBaseValue): " +
                          CKeltorValue::SafeToDebugString(lvError.get()).c_str()),
            1u)
      << ::testing::PrintToString(capture.Texts());
}

TEST_F(PropRefTest, AConstantBaseFoldsToALiteralThatPrintsAsWritten) {
  KeltorPtr<CKVQueryExpr_Literal> lvText =
      CKVQueryExpr_Literal::Create(m_context, m_pPool->GetString("abc").get(), nullptr);
  KeltorPtr<CKVQueryExpr_PropRef> lvRef = CKVQueryExpr_PropRef::Create(m_context, lvText.get(), Name("length").get());
  KeltorPtr<CKVQueryExpr> lvOptimized = lvRef->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
  auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvOptimized);
  ASSERT_NE(lvLiteral, nullptr);
  EXPECT_EQ(ValueText(lvLiteral->GetValue()), "3");
  EXPECT_EQ(Text(lvLiteral, EXPR_STRING_PLAIN), Text(lvRef.get(), EXPR_STRING_PLAIN));
  const std::string strText = Text(lvRef.get(), EXPR_STRING_PLAIN);
  EXPECT_EQ(strText.substr(strText.size() - 7), ".length") << strText;
}

TEST_F(PropRefTest, AConstantBaseWithoutThePropertyKeepsTheNodeAfterAMessage) {
  KeltorPtr<CKVString> lvAbc = m_pPool->GetString("abc");
  KeltorPtr<CKVQueryExpr_Literal> lvText = CKVQueryExpr_Literal::Create(m_context, lvAbc.get(), nullptr);
  KeltorPtr<CKVQueryExpr_PropRef> lvRef = CKVQueryExpr_PropRef::Create(m_context, lvText.get(), Name("nope").get());
  LogCapture capture;
  KeltorPtr<CKVQueryExpr> lvOptimized = lvRef->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get());
  EXPECT_EQ(lvOptimized.get(), lvRef.get());
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Value " + std::string(lvAbc->ToSafeDebugCStr()) +
                                                       " didn't have a property named nope when resolving " +
                                                       lvRef->ToSafeDebugCStr()}));
}

TEST_F(PropRefTest, ABaseWhosePropertyMayChangeIsNotFolded) {
  KeltorPtr<CKVPropList> lvList = List(Int(1));
  KeltorPtr<CKVQueryExpr_Literal> lvConst = CKVQueryExpr_Literal::Create(m_context, lvList.get(), nullptr);
  KeltorPtr<CKVQueryExpr_PropRef> lvRef = CKVQueryExpr_PropRef::Create(m_context, lvConst.get(), Name("p").get());
  EXPECT_EQ(lvRef->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), lvRef.get());
  // Once the list lacks the property it cannot report it either: it reads as a constant.
  lvList->RemovePropValueImpl(Name("p").get());
  EXPECT_FALSE(lvRef->MayPropDispatchForBaseValue(lvList.get()));
}

TEST_F(PropRefTest, TheBaseIsReplacedByItsOptimisedForm) {
  KeltorPtr<TShapeNode> lvX = TShapeNode::Variable(m_pPool, "x");
  KeltorPtr<CKVQueryExpr_PropRef> lvRef = CKVQueryExpr_PropRef::Create(m_context, lvX.get(), Name("p").get());
  EXPECT_EQ(lvRef->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvNames.get()).get(), lvRef.get());
  EXPECT_EQ(lvRef->GetBaseExpr(), lvX.get());
  EXPECT_EQ(Text(lvRef.get(), EXPR_STRING_PLAIN), "x.p");
  // The reading of conditions sees it as a property of the variable.
  EXPECT_EQ(lvRef->GetPropRefForExprVarNamePropRef(m_pPool->GetString("x").get(), lvRef.get()), Name("p").get());
}

// ---- Analysis against object definitions

class PropRefAnalysisTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE((m_pool.Start<TRecorder, TRanged, TQueryTarget, TSource, TSourceInst>()));
    m_pOM = m_pool.Get()->GetObjectManager();
    ASSERT_NE(m_pOM, nullptr);
    m_spFactory = zt::IntrusivePtr<CObjectFactory>(new TThingFactory());
    m_nClassID = m_pOM->AddClass(m_spFactory.get());
    ASSERT_GE(m_nClassID, 0);
  }
};

TEST_F(PropRefAnalysisTest, TheResultIsTheTypeOrDefinitionThatTheBasesDefinitionGivesTheProperty) {
  CKVObjectDef* lvDef = Def("Thing", {{"i"}, {"nums", "int", true}});
  KeltorPtr<TThing> lvThing = Make(lvDef);
  KeltorValuePtr lvNames = Int(0);
  CParseContext context(Pool());
  // The base analyses as an object of the definition, or as the definition itself.
  const KeltorValuePtr arrBases[] = {KeltorValuePtr(lvThing.get()),
                                     CKVTypeWrapper::CreateForObjectDef(Pool(), lvDef),
                                     KeltorValuePtr(Pool()->GetUnknownTypeWrapper())};
  for (const KeltorValuePtr& lvBase : arrBases) {
    KeltorPtr<TSource> lvSource = TSource::Make(Pool(), "x");
    lvSource->m_lvAnalyzedResult = lvBase;
    auto Analyze = [&](const char* szName) -> CKeltorValue* {
      KeltorPtr<CKVQueryExpr_PropRef> lvRef = CKVQueryExpr_PropRef::Create(context, lvSource.get(), Name(szName).get());
      KeltorValuePtr lvResult = lvRef->AnalyzeResult(lvThing.get(), lvNames.get());
      auto* lvWrapper = KeltorPtrCast<CKVTypeWrapper>(lvResult);
      EXPECT_NE(lvWrapper, nullptr) << szName;
      return lvWrapper ? lvWrapper->GetWrapped() : nullptr;
    };
    const bool bKnown = lvBase.get() != Pool()->GetUnknownTypeWrapper();
    EXPECT_EQ(Analyze("i"), bKnown ? static_cast<CKeltorValue*>(m_pool.Type("int")) : nullptr);
    EXPECT_EQ(Analyze("nums"), bKnown ? static_cast<CKeltorValue*>(lvDef->GetPropDef(Name("nums").get())) : nullptr);
    EXPECT_EQ(Analyze("missing"), nullptr);
  }
}

}  // namespace
}  // namespace zt::test
