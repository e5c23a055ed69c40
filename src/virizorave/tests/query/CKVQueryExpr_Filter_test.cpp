// Filter and find, evaluated once and live: the live forms follow every element's condition and
// change their output only by the element whose condition changed.
#include "virizorave/query/CKVQueryExpr_Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"
#include "virizorave/query/CKVQueryExpr_Find.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/query/CQueryToken.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

class FilterFindTest : public QueryExprTest {
 protected:
  void SetUp() override {
    QueryExprTest::SetUp();
    // Conditions read their element from a name space whose parent is the caller's.
    m_lvNames = CKVPropList::Create(m_pPool, nullptr);
    m_lvX = m_pPool->GetString("x");
  }
  void TearDown() override {
    if (m_lvInst && m_lvStarted) Stop(m_lvStarted.get());
    m_lvStarted = nullptr;
    m_lvX = nullptr;
    QueryExprTest::TearDown();
  }

  // x > n
  KeltorPtr<CKVQueryExpr> Above(int32_t n) {
    KeltorPtr<CKVQueryExpr> lvX = CKVQueryExpr_Variable::Create(m_context, m_lvX.get());
    KeltorPtr<CKVQueryExpr> lvN = CKVQueryExpr_Literal::Create(m_context, Int(n).get(), nullptr);
    return CKVQueryExpr_BinaryOp::Create(m_context, *CQueryBinaryOperator::ForTokenType(CQueryToken::TOKEN_TYPE_GT),
                                         lvX.get(), lvN.get());
  }
  KeltorPtr<CKVIndexedSet> Set(std::vector<int32_t> vecValues) {
    KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
    for (int32_t n : vecValues) lvSet->AddIndexedValueImpl(Int(n).get());
    return lvSet;
  }
  KeltorPtr<CKVQueryExpr> Filter(CKVQueryExpr* lvInput, CKVQueryExpr* lvWhere) {
    return CKVQueryExpr_Filter::Create(m_context, lvInput, m_lvX.get(), lvWhere);
  }
  KeltorPtr<CKVQueryExpr> Find(CKVQueryExpr* lvInput, CKVQueryExpr* lvWhere) {
    return CKVQueryExpr_Find::Create(m_context, lvInput, m_lvX.get(), lvWhere);
  }
  bool StartLive(KeltorPtr<CKVQueryExpr> lvExpr) {
    m_lvStarted = lvExpr;
    return Start(lvExpr.get());
  }
  // The values of an indexed set by index, as text.
  static std::map<int32_t, std::string> Contents(CKeltorValue* lvSet) {
    std::map<int32_t, std::string> mapContents;
    for (int32_t i = 0; i < keltor::GetIndexUpperBound(lvSet); ++i)
      if (keltor::IsValidIndex(lvSet, i)) mapContents[i] = ValueText(keltor::GetIndexedValue(lvSet, i).get());
    return mapContents;
  }
  std::map<int32_t, std::string> Output() { return Contents(m_lvTarget->GetQueryTargetValueImpl(0)); }
  static std::vector<std::string> Values(const std::map<int32_t, std::string>& mapContents) {
    std::vector<std::string> vec;
    for (const auto& [n, str] : mapContents) vec.push_back(str);
    return vec;
  }
  // The output's values in order: a freed output index is handed out again.
  std::vector<std::string> SortedOutput() {
    std::vector<std::string> vec = Values(Output());
    std::sort(vec.begin(), vec.end());
    return vec;
  }

  KeltorPtr<CKVString> m_lvX;
  KeltorPtr<CKVQueryExpr> m_lvStarted;
};

using Strings = std::vector<std::string>;

TEST_F(FilterFindTest, EvaluatingOnceTestsEveryElement) {
  KeltorPtr<TSource> lvInput = Source("numbers", Set({1, 2, 3}));
  KeltorValuePtr lvFiltered = Filter(lvInput.get(), Above(1).get())->Evaluate(m_lvSelf.get(), m_lvNames.get());
  ASSERT_TRUE(KeltorCast<CKVIndexedSet>(lvFiltered.get()));
  EXPECT_EQ(Values(Contents(lvFiltered.get())), (Strings{"2", "3"}));
  // The find keeps the last match, and null when nothing passes.
  EXPECT_EQ(ValueText(Find(lvInput.get(), Above(1).get())->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), "3");
  KeltorValuePtr lvNone = Find(lvInput.get(), Above(5).get())->Evaluate(m_lvSelf.get(), m_lvNames.get());
  EXPECT_EQ(lvNone.get(), m_pPool->GetNull());
  // An empty input is no failure.
  KeltorPtr<TSource> lvEmpty = Source("none", Set({}));
  KeltorValuePtr lvNothing = Filter(lvEmpty.get(), Above(1).get())->Evaluate(m_lvSelf.get(), m_lvNames.get());
  ASSERT_TRUE(KeltorCast<CKVIndexedSet>(lvNothing.get()));
  EXPECT_TRUE(Contents(lvNothing.get()).empty());
  EXPECT_EQ(Find(lvEmpty.get(), Above(1).get())->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(), m_pPool->GetNull());
}

TEST_F(FilterFindTest, EvaluatingOnceSkipsElementsWhoseConditionFailsOrIsNoBool) {
  // A condition that reads y fails where y is missing; a plain value converts to no bool.
  KeltorPtr<CKVIndexedSet> lvSet = Set({4});
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  lvSet->AddIndexedValueImpl(lvPlain.get());
  KeltorPtr<TSource> lvInput = Source("mixed", lvSet);
  KeltorPtr<CKVQueryExpr> lvX = CKVQueryExpr_Variable::Create(m_context, m_lvX.get());
  LogCapture capture;
  KeltorValuePtr lvFiltered = Filter(lvInput.get(), lvX.get())->Evaluate(m_lvSelf.get(), m_lvNames.get());
  ASSERT_TRUE(KeltorCast<CKVIndexedSet>(lvFiltered.get()));
  EXPECT_EQ(Values(Contents(lvFiltered.get())), (Strings{"4"}));
  KeltorPtr<CKVQueryExpr> lvY = CKVQueryExpr_Variable::Create(m_context, m_pPool->GetString("y").get());
  KeltorValuePtr lvNone = Filter(lvInput.get(), lvY.get())->Evaluate(m_lvSelf.get(), m_lvNames.get());
  ASSERT_TRUE(KeltorCast<CKVIndexedSet>(lvNone.get()));
  EXPECT_TRUE(Contents(lvNone.get()).empty());
}

TEST_F(FilterFindTest, EvaluatingOnceRejectsAnInputThatCannotBeIterated) {
  KeltorValuePtr lvFive = Int(5);
  KeltorPtr<TSource> lvNumber = Source("n", lvFive);
  KeltorPtr<CKVQueryExpr> lvFilter = Filter(lvNumber.get(), Above(1).get());
  LogCapture capture;
  KeltorValuePtr lvError = lvFilter->Evaluate(m_lvSelf.get(), m_lvNames.get());
  auto* lvKVError = KeltorCast<CKVError>(lvError.get());
  ASSERT_TRUE(lvKVError);
  EXPECT_EQ(std::string(lvKVError->GetMessage()->GetChars()), std::string(lvFive->ToSafeDebugCStr()) +
                                                                  " is not iterable as input to " +
                                                                  std::string(lvFilter->ToSafeDebugCStr()));
  EXPECT_TRUE(capture.Contains("kvInput->Implements<CKeltorIterableInterface>() is false in " +
                               std::string(lvFilter->ToSafeDebugCStr())));
  EXPECT_EQ(Find(lvNumber.get(), Above(1).get())->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(),
            m_pPool->GetNotImplemented());
  // A failing input comes back as it is.
  KeltorPtr<TSource> lvFailing = Source("broken", nullptr);
  EXPECT_EQ(Find(lvFailing.get(), Above(1).get())->Evaluate(m_lvSelf.get(), m_lvNames.get()), nullptr);
}

TEST_F(FilterFindTest, TheTextIsTheFormTheParserReads) {
  KeltorPtr<TSource> lvUnits = Source("units");
  KeltorPtr<TSource> lvAlive = Source("u.alive");
  KeltorPtr<CKVString> lvU = m_pPool->GetString("u");
  KeltorPtr<CKVQueryExpr> lvFilter = CKVQueryExpr_Filter::Create(m_context, lvUnits.get(), lvU.get(), lvAlive.get());
  KeltorPtr<CKVQueryExpr> lvFind = CKVQueryExpr_Find::Create(m_context, lvUnits.get(), lvU.get(), lvAlive.get());
  for (int32_t eType : {EXPR_STRING_XML_SAFE, EXPR_STRING_PLAIN, EXPR_STRING_DEBUG}) {
    EXPECT_EQ(Text(lvFilter.get(), eType), "filter(?{u: u.alive}, units)");
    EXPECT_EQ(Text(lvFind.get(), eType), "find(?{u: u.alive}, units)");
  }
  std::vector<KeltorPtr<CKVQueryExpr>> listChildren;
  ASSERT_TRUE(lvFind->GetChildExprs(listChildren));
  ASSERT_EQ(listChildren.size(), 2u);
  EXPECT_EQ(listChildren[0].get(), lvUnits.get());
  EXPECT_EQ(listChildren[1].get(), lvAlive.get());
}

TEST_F(FilterFindTest, CreationRequiresEveryPart) {
  KeltorPtr<TSource> lvInput = Source("in"), lvWhere = Source("where");
  LogCapture capture;
  EXPECT_FALSE(CKVQueryExpr_Filter::Create(m_context, nullptr, m_lvX.get(), lvWhere.get()));
  EXPECT_FALSE(CKVQueryExpr_Find::Create(m_context, lvInput.get(), nullptr, lvWhere.get()));
  EXPECT_FALSE(CKVQueryExpr_Filter::Create(m_context, lvInput.get(), m_lvX.get(), nullptr));
  EXPECT_EQ(capture.Texts(),
            (Strings{"Handed in NULL kvFromExpr", "Handed in NULL kvVarName", "Handed in NULL kvWhereExpr"}));
}

// ---- Live filter

TEST_F(FilterFindTest, ALiveFilterChangesOnlyByTheElementWhoseConditionChanged) {
  KeltorPtr<CKVIndexedSet> lvInput = Set({5, 0, 7});
  KeltorPtr<TSource> lvSource = Source("numbers", lvInput);
  ASSERT_TRUE(StartLive(Filter(lvSource.get(), Above(1).get())));
  const std::map<int32_t, std::string> mapBefore = Output();
  EXPECT_EQ(Values(mapBefore), (Strings{"5", "7"}));

  // The second element starts passing: it joins, and the others keep their places.
  ASSERT_TRUE(lvInput->SetIndexedValueImpl(1, Int(3).get()));
  std::map<int32_t, std::string> mapAfter = Output();
  ASSERT_EQ(mapAfter.size(), 3u);
  for (const auto& [nIndex, strValue] : mapBefore) EXPECT_EQ(mapAfter[nIndex], strValue);

  // Still passing: replaced at its place. Stops passing: leaves.
  const std::map<int32_t, std::string> mapThree = Output();
  int32_t nIndexOfSeven = -1;
  for (const auto& [nIndex, strValue] : mapThree)
    if (strValue == "7") nIndexOfSeven = nIndex;
  ASSERT_TRUE(lvInput->SetIndexedValueImpl(2, Int(9).get()));
  EXPECT_EQ(Output()[nIndexOfSeven], "9");
  ASSERT_TRUE(lvInput->SetIndexedValueImpl(0, Int(1).get()));
  EXPECT_EQ(SortedOutput(), (Strings{"3", "9"}));

  // Removing a failing element changes nothing; removing a passing one takes it out.
  ASSERT_TRUE(lvInput->RemoveIndexedValueImpl(0));
  EXPECT_EQ(SortedOutput(), (Strings{"3", "9"}));
  ASSERT_TRUE(lvInput->RemoveIndexedValueImpl(2));
  EXPECT_EQ(SortedOutput(), (Strings{"3"}));
  ASSERT_TRUE(lvInput->AddIndexedValueImpl(Int(4).get()) >= 0);
  EXPECT_EQ(SortedOutput(), (Strings{"3", "4"}));
}

TEST_F(FilterFindTest, ANewInputRebuildsTheOutputAndAnEqualOneChangesNothing) {
  KeltorPtr<CKVIndexedSet> lvFirst = Set({2, 3});
  KeltorPtr<TSource> lvSource = Source("numbers", lvFirst);
  KeltorPtr<CKVQueryExpr> lvWhere = Above(2);
  ASSERT_TRUE(StartLive(Filter(lvSource.get(), lvWhere.get())));
  EXPECT_EQ(Values(Output()), (Strings{"3"}));
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 2);

  const size_t nEvents = m_lvTarget->m_vecEvents.size();
  lvSource->Deliver(lvFirst);
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), nEvents);

  // The old output is withdrawn before a new one is published.
  lvSource->Deliver(Set({4, 5, 1}));
  ASSERT_EQ(m_lvTarget->m_vecEvents.size(), nEvents + 2);
  EXPECT_EQ(m_lvTarget->m_vecEvents[nEvents], "clear 0");
  EXPECT_EQ(m_lvTarget->m_vecEvents[nEvents + 1].rfind("set 0 [IndexedSetProxy", 0), 0u);
  EXPECT_EQ(SortedOutput(), (Strings{"4", "5"}));
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 3);
  // The old input is no longer followed.
  lvFirst->AddIndexedValueImpl(Int(8).get());
  EXPECT_EQ(SortedOutput(), (Strings{"4", "5"}));
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 3);

  // Withdrawing the input stops every condition and clears the output.
  lvSource->Withdraw();
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 0);
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
}

TEST_F(FilterFindTest, AProxiedInputFollowsTheReservedIndexProtocolAndStopsItsConditionsWhenDetached) {
  KeltorPtr<CKVIndexedSetProxy> lvProxy = CKVIndexedSetProxy::Create(m_pPool);
  KeltorPtr<TSource> lvSource = Source("proxied", lvProxy);
  KeltorPtr<CKVQueryExpr> lvWhere = Above(1);
  ASSERT_TRUE(StartLive(Filter(lvSource.get(), lvWhere.get())));
  ASSERT_EQ(lvProxy->GetProxiedContainer(), m_lvInst.get());

  const int32_t nSlot = lvProxy->ReserveIndexImpl();
  ASSERT_GE(nSlot, 0);
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 0);
  ASSERT_TRUE(lvProxy->FillReservedIndexImpl(nSlot, Int(6).get()));
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 1);
  EXPECT_EQ(Values(Output()), (Strings{"6"}));
  ASSERT_TRUE(lvProxy->UnfillReservedIndexImpl(nSlot));
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 0);
  EXPECT_TRUE(Output().empty());
  ASSERT_TRUE(lvProxy->FillReservedIndexImpl(nSlot, Int(8).get()));
  EXPECT_EQ(Values(Output()), (Strings{"8"}));
  ASSERT_TRUE(lvProxy->UnfillReservedIndexImpl(nSlot));
  ASSERT_TRUE(lvProxy->ReturnReservedIndexImpl(nSlot));
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 0);
  EXPECT_TRUE(Output().empty());

  ASSERT_GE(lvProxy->AddIndexedValueImpl(Int(2).get()), 0);
  ASSERT_GE(lvProxy->AddIndexedValueImpl(Int(0).get()), 0);
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 2);
  {
    // Values cannot be read back through the instance.
    LogCapture capture;
    EXPECT_EQ(lvProxy->GetIndexedValueImpl(0), nullptr);
    EXPECT_TRUE(capture.Contains("Not implemented"));
  }

  // Nobody removes a proxied input's elements: detaching must stop their conditions itself.
  LogCapture capture;
  lvSource->Withdraw();
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 0);
  EXPECT_EQ(lvProxy->GetProxiedContainer(), nullptr);
  EXPECT_FALSE(capture.Contains("!m_bRunning is false in"));
}

TEST_F(FilterFindTest, AConditionThatIsNoBoolIsLoggedAndCountsAsFalse) {
  KeltorPtr<CKVIndexedSet> lvInput = Set({1});
  KeltorValuePtr lvPlain = m_pPool->CreateValue<TPlain>();
  lvInput->AddIndexedValueImpl(lvPlain.get());
  KeltorPtr<TSource> lvSource = Source("mixed", lvInput);
  KeltorPtr<CKVQueryExpr> lvX = CKVQueryExpr_Variable::Create(m_context, m_lvX.get());
  for (bool bFind : {false, true}) {
    SCOPED_TRACE(bFind ? "find" : "filter");
    LogCapture capture;
    ASSERT_TRUE(StartLive(bFind ? Find(lvSource.get(), lvX.get()) : Filter(lvSource.get(), lvX.get())));
    EXPECT_TRUE(capture.Contains("Couldn't convert " + std::string(lvPlain->ToSafeDebugCStr()) + " to a bool value"));
    if (bFind) {
      EXPECT_EQ(m_lvTarget->Output(), "1");
    } else {
      EXPECT_EQ(Values(Output()), (Strings{"1"}));
    }
    ASSERT_TRUE(Stop(m_lvStarted.get()));
  }
}

TEST_F(FilterFindTest, AnInputThatIsNoIndexedSetIsRefused) {
  KeltorValuePtr lvFive = Int(5);
  KeltorPtr<TSource> lvSource = Source("n", lvFive);
  for (bool bFind : {false, true}) {
    SCOPED_TRACE(bFind ? "find" : "filter");
    m_lvTarget->m_vecEvents.clear();
    KeltorPtr<CKVQueryExpr> lvExpr =
        bFind ? Find(lvSource.get(), Above(1).get()) : Filter(lvSource.get(), Above(1).get());
    KeltorPtr<CKVQueryExprInst> lvInst = lvExpr->CreateInstance(m_lvTarget.get(), 0, m_lvSelf.get(), m_lvNames.get());
    LogCapture capture;
    EXPECT_FALSE(lvInst->SetChildValue(-1, lvFive.get()));
    EXPECT_TRUE(capture.Contains("Invalid input " + std::string(lvFive->ToSafeDebugCStr()) + " in " +
                                 std::string(lvInst->ToSafeDebugCStr()) + ".  Must implement indexed set interface."));
    // No output is published (the find withdraws an output it may have had).
    for (const std::string& strEvent : m_lvTarget->m_vecEvents) EXPECT_EQ(strEvent, "clear 0");
    EXPECT_TRUE(lvInst->ClearChildValue(-1));
  }
}

TEST_F(FilterFindTest, ADumpShowsTheInputThenEachElementsCondition) {
  KeltorPtr<CKVIndexedSet> lvInput = Set({5, 0, 7});
  KeltorPtr<TSource> lvSource = Source("numbers", lvInput);
  ASSERT_TRUE(StartLive(Filter(lvSource.get(), Above(1).get())));
  ASSERT_TRUE(lvInput->RemoveIndexedValueImpl(1));
  TTreeLines walker;
  m_lvInst->WalkQueryTreeChildren(walker);
  std::vector<std::string> vecHeads;
  for (const std::string& strLine : walker.m_vecLines)
    if (strLine[0] != ' ') vecHeads.push_back(strLine);
  // Each condition shows the element it was started for; the last child carries the flag.
  ASSERT_EQ(vecHeads.size(), 3u);
  EXPECT_EQ(vecHeads[0].rfind("input source = ", 0), 0u);
  EXPECT_EQ(vecHeads[1].rfind("child 0 binary(>) = [int 5] [0]", 0), 0u) << vecHeads[1];
  EXPECT_EQ(vecHeads[2].rfind("child 2 binary(>) = [int 7] [2]", 0), 0u) << vecHeads[2];
}

// ---- Live find

TEST_F(FilterFindTest, ALiveFindOutputsThePassingElementOfTheHighestIndex) {
  KeltorPtr<CKVIndexedSet> lvInput = Set({0, 1, 2});
  KeltorPtr<TSource> lvSource = Source("numbers", lvInput);
  ASSERT_TRUE(StartLive(Find(lvSource.get(), Above(-1).get())));
  EXPECT_EQ(m_lvTarget->Output(), "2");
  // Index 2 stops passing: index 1 takes over; then none.
  ASSERT_TRUE(lvInput->SetIndexedValueImpl(2, Int(-2).get()));
  EXPECT_EQ(m_lvTarget->Output(), "1");
  ASSERT_TRUE(lvInput->SetIndexedValueImpl(1, Int(-3).get()));
  ASSERT_TRUE(lvInput->SetIndexedValueImpl(0, Int(-4).get()));
  EXPECT_EQ(m_lvTarget->Output(), "[Null]");
  // A lower index that starts passing does not take the output from a higher one.
  ASSERT_TRUE(lvInput->SetIndexedValueImpl(1, Int(10).get()));
  ASSERT_TRUE(lvInput->SetIndexedValueImpl(0, Int(20).get()));
  EXPECT_EQ(m_lvTarget->Output(), "10");
  // The found element replaced by another passing one is published again.
  ASSERT_TRUE(lvInput->SetIndexedValueImpl(1, Int(11).get()));
  EXPECT_EQ(m_lvTarget->Output(), "11");
  ASSERT_TRUE(lvInput->RemoveIndexedValueImpl(1));
  EXPECT_EQ(m_lvTarget->Output(), "20");
}

TEST_F(FilterFindTest, ALiveFindOverAnEmptyInputPublishesNullAtOnce) {
  KeltorPtr<CKVIndexedSet> lvInput = Set({});
  KeltorPtr<TSource> lvSource = Source("none", lvInput);
  KeltorPtr<CKVQueryExpr> lvWhere = Above(1);
  ASSERT_TRUE(StartLive(Find(lvSource.get(), lvWhere.get())));
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "set 0 [Null]");
  lvInput->AddIndexedValueImpl(Int(3).get());
  EXPECT_EQ(m_lvTarget->Output(), "3");
  // Detaching from a proxied input stops the conditions of its elements too.
  KeltorPtr<CKVIndexedSetProxy> lvProxy = CKVIndexedSetProxy::Create(m_pPool);
  lvSource->Deliver(lvProxy);
  EXPECT_EQ(m_lvTarget->Output(), "[Null]");
  lvProxy->AddIndexedValueImpl(Int(5).get());
  EXPECT_EQ(m_lvTarget->Output(), "5");
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 1);
  lvSource->Withdraw();
  EXPECT_EQ(lvWhere->GetNumLiveInstances(), 0);
  EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
}

}  // namespace
}  // namespace zt::test
