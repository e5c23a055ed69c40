// The Variable node: a variable that cannot change is written once without an instance, one that
// can change is followed through its name space's dispatcher, and a missing one is reported.
#include "virizorave/query/CKVQueryExpr_Variable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/core/CKeltorMessageTargetInterface.h"
#include "virizorave/dispatch/CDispatchTargetLink.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/CKVPropListForDef.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_Or.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

class VariableTest : public QueryExprTest {
 protected:
  void SetUp() override {
    QueryExprTest::SetUp();
    m_lvScope = CKVPropList::Create(m_pPool, nullptr);
    m_lvScope->AddPropValueImpl(Name("x"), Int(5).get());
    m_lvScope->AddPropValueImpl(Name("y"), Int(1).get());
  }
  void TearDown() override {
    m_lvScope = nullptr;
    m_vecNames.clear();
    QueryExprTest::TearDown();
  }

  CKVString* Name(const char* sz) {
    m_vecNames.push_back(m_pPool->GetString(sz));
    return m_vecNames.back().get();
  }
  KeltorPtr<CKVQueryExpr_Variable> Var(const char* szName) {
    return CKVQueryExpr_Variable::Create(m_context, Name(szName));
  }
  bool StartIn(CKVQueryExpr* lvExpr, CKeltorValue* lvNameSpace) {
    return lvExpr->StartUpdatingQueryTarget(&m_lvInst, m_lvTarget.get(), 0, m_lvSelf.get(), lvNameSpace);
  }
  // The dispatchers the running instance listens to.
  int32_t LinkCount() {
    if (!m_lvInst) return 0;
    auto* pTarget = m_lvInst->GetInterface<CKeltorMessageTargetInterface>();
    int32_t nLinks = 0;
    for (CDispatchTargetLink* pLink = pTarget->GetMsgDispatchList(m_lvInst.get())->GetHeadLink(); pLink;
         pLink = pLink->GetNextInDispatchList())
      ++nLinks;
    return nLinks;
  }

  KeltorPtr<CKVPropList> m_lvScope;
  std::vector<KeltorPtr<CKVString>> m_vecNames;
};

TEST_F(VariableTest, AVariableThatCannotChangeIsWrittenWithoutAnInstance) {
  // Own names of a definition table never report changes; a string has no property list at all.
  KeltorPtr<CKVPropListForDef> lvDefs = CKVPropListForDef::Create(m_pPool, nullptr);
  lvDefs->AddPropValueImpl(Name("x"), Int(8).get());
  KeltorValuePtr lvText = m_pPool->GetString("abc");
  struct Row {
    const char* szCase;
    CKeltorValue* lvNameSpace;
    const char* szName;
    std::string strWritten;
  };
  const Row arrRows[] = {
      {"definition table", lvDefs.get(), "x", "set 0 8"},
      {"string", lvText.get(), "length", "set 0 3"},
  };
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szCase);
    m_lvTarget->m_vecEvents.clear();
    KeltorPtr<CKVQueryExpr_Variable> lvVar = Var(row.szName);
    EXPECT_FALSE(lvVar->MayPropDispatchForVariable(row.lvNameSpace));
    ASSERT_TRUE(StartIn(lvVar.get(), row.lvNameSpace));
    EXPECT_EQ(m_lvTarget->m_vecEvents, std::vector<std::string>{row.strWritten});
    EXPECT_EQ(m_lvInst, nullptr);
    EXPECT_EQ(lvVar->GetNumLiveInstances(), 0);
    ASSERT_TRUE(Stop(lvVar.get()));
    EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
  }
}

TEST_F(VariableTest, ALiveVariableFollowsItsOwnNameThroughOneLink) {
  KeltorPtr<CKVQueryExpr_Variable> lvVar = Var("x");
  ASSERT_TRUE(StartIn(lvVar.get(), m_lvScope.get()));
  ASSERT_NE(m_lvInst, nullptr);
  EXPECT_EQ(lvVar->GetNumLiveInstances(), 1);
  EXPECT_EQ(m_lvTarget->m_vecEvents, std::vector<std::string>{"set 0 5"});
  EXPECT_EQ(LinkCount(), 1);

  m_lvScope->SetPropValueImpl(Name("x"), Int(6).get());
  m_lvScope->SetPropValueImpl(Name("y"), Int(2).get());
  m_lvScope->SetPropValueImpl(Name("x"), Int(7).get());
  EXPECT_EQ(m_lvTarget->m_vecEvents, (std::vector<std::string>{"set 0 5", "set 0 6", "set 0 7"}));
  EXPECT_EQ(LinkCount(), 1);

  // A start without a stop in between must not listen twice.
  EXPECT_TRUE(m_lvInst->StartUpdatingQueryTarget());
  EXPECT_EQ(LinkCount(), 1);

  KeltorPtr<CKVQueryExprInst> lvInst = m_lvInst;
  ASSERT_TRUE(Stop(lvVar.get()));
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
  EXPECT_TRUE(lvInst->GetInterface<CKeltorMessageTargetInterface>()->GetMsgDispatchList(lvInst.get())->IsEmpty());
  EXPECT_EQ(lvVar->GetNumLiveInstances(), 0);
  // Stopped, it hears nothing more.
  const std::size_t nEvents = m_lvTarget->m_vecEvents.size();
  m_lvScope->SetPropValueImpl(Name("x"), Int(9).get());
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), nEvents);
}

TEST_F(VariableTest, AChangeFromAnotherNameSpaceIsRefused) {
  KeltorPtr<CKVQueryExpr_Variable> lvVar = Var("x");
  ASSERT_TRUE(StartIn(lvVar.get(), m_lvScope.get()));
  KeltorPtr<CKVPropList> lvOther = CKVPropList::Create(m_pPool, nullptr);
  KeltorValuePtr lvNew = Int(42);
  CKMsg_PropValueChanged msg(lvOther.get(), Name("x"), nullptr, lvNew.get());
  auto* pTarget = m_lvInst->GetInterface<CKeltorMessageTargetInterface>();
  LogCapture capture;
  EXPECT_FALSE(pTarget->HandleMessage(m_lvInst.get(), lvOther.get(), &msg));
  EXPECT_TRUE(capture.Contains("pPropValueChanged->GetOwner() == GetVarNameSpace() is false in " +
                               std::string(m_lvInst->ToSafeDebugCStr())));
  EXPECT_EQ(m_lvTarget->Output(), "5");
  ASSERT_TRUE(Stop(lvVar.get()));
}

TEST_F(VariableTest, AMissingVariableIsReportedOnceWithTheNameSpacesValues) {
  KeltorPtr<CKVPropList> lvScope = CKVPropList::Create(m_pPool, nullptr);
  KeltorValuePtr lvOne = Int(1);
  lvScope->AddPropValueImpl(Name("y"), lvOne.get());
  KeltorPtr<CKVQueryExpr_Variable> lvVar = Var("x");
  const std::string strReport = "Variable name space " + std::string(lvScope->ToSafeDebugCStr()) +
                                " didn't have value named 'x' in " + lvVar->ToSafeDebugCStr() + ".  Valid values:";
  const std::string strItem =
      "    " + std::string(Name("y")->ToSafeDebugCStr()) + " => " + std::string(lvOne->ToSafeDebugCStr());
  for (int32_t nLevel : {ZT_LOG_INFO, ZT_LOG_DEBUG}) {
    SCOPED_TRACE(nLevel);
    ScopedLogLevel level(g_LogSrc_Virizorave, nLevel);
    LogCapture capture;
    ASSERT_TRUE(StartIn(lvVar.get(), lvScope.get()));
    EXPECT_TRUE(m_lvTarget->m_vecEvents.empty());
    // The list of values is only for the detailed log.
    const std::vector<std::string> vecExpected =
        nLevel == ZT_LOG_DEBUG ? std::vector<std::string>{strReport, strItem} : std::vector<std::string>{strReport};
    EXPECT_EQ(capture.Texts(), vecExpected);
    ASSERT_TRUE(Stop(lvVar.get()));
    m_lvTarget->m_vecEvents.clear();
  }
}

TEST_F(VariableTest, OptimisingMakesAConstantOfAPlainValueOnly) {
  m_lvScope->AddPropValueImpl(Name("n"), m_pPool->GetNull());
  m_lvScope->AddPropValueImpl(Name("t"), m_pPool->GetUnknownTypeWrapper());
  KeltorPtr<CKVQueryExpr_Variable> lvX = Var("x");
  KeltorPtr<CKVQueryExpr> lvFolded = lvX->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvScope.get());
  auto* lvLiteral = KeltorPtrCast<CKVQueryExpr_Literal>(lvFolded);
  ASSERT_NE(lvLiteral, nullptr);
  EXPECT_EQ(ValueText(lvLiteral->GetValue()), "5");
  EXPECT_EQ(Text(lvLiteral, EXPR_STRING_DEBUG), "x");
  for (const char* szName : {"n", "t", "missing"}) {
    KeltorPtr<CKVQueryExpr_Variable> lvVar = Var(szName);
    EXPECT_EQ(lvVar->OptimizeExpression(nullptr, m_lvSelf.get(), m_lvScope.get()).get(), lvVar.get()) << szName;
  }
}

TEST_F(VariableTest, EvaluationAnalysisAndText) {
  KeltorPtr<CKVQueryExpr_Variable> lvX = Var("x"), lvMissing = Var("missing");
  EXPECT_EQ(ValueText(lvX->Evaluate(m_lvSelf.get(), m_lvScope.get()).get()), "5");
  EXPECT_EQ(ValueText(lvX->AnalyzeResult(m_lvSelf.get(), m_lvScope.get()).get()), "5");
  LogCapture capture;
  EXPECT_EQ(lvMissing->Evaluate(m_lvSelf.get(), m_lvScope.get()), nullptr);
  EXPECT_EQ(lvMissing->AnalyzeResult(m_lvSelf.get(), m_lvScope.get()).get(), m_pPool->GetUnknownTypeWrapper());
  EXPECT_TRUE(capture.Texts().empty());
  EXPECT_EQ(Text(lvX.get(), EXPR_STRING_PLAIN), "x");

  // The base finds variables by their shape: an Or of two reads both.
  KeltorPtr<CKVQueryExpr_Or> lvOr = CKVQueryExpr_Or::Create(m_context, lvX.get(), Var("y").get());
  CKVQueryExpr::VarNameSet setNames;
  ASSERT_TRUE(lvOr->GetReferencedVariables(setNames));
  EXPECT_EQ(setNames, (CKVQueryExpr::VarNameSet{Name("x"), Name("y")}));
}

TEST_F(VariableTest, TheDumpShowsTheVariableAsALeaf) {
  KeltorPtr<CKVQueryExpr_Variable> lvVar = Var("x");
  ASSERT_TRUE(StartIn(lvVar.get(), m_lvScope.get()));
  TTreeLines lines;
  lvVar->WalkQueryTree(lines, m_lvInst.get(), m_lvSelf.get(), m_lvScope.get(), "root", 0);
  ASSERT_EQ(lines.m_vecLines.size(), 1u);
  EXPECT_EQ(lines.m_vecLines[0].substr(0, lines.m_vecLines[0].find(" | ")), "root variable = [int 5] [1]");
  ASSERT_TRUE(Stop(lvVar.get()));
}

}  // namespace
}  // namespace zt::test
