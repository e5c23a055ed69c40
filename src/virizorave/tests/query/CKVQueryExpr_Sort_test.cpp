// Sort, evaluated once and live: ties keep their arrival order in both directions, a changed key
// moves exactly its element, and keys that cannot be compared fall back to an order that is the
// same on every run.
#include "virizorave/query/CKVQueryExpr_Sort.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/containers/CKVLinkedList.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_BinaryOp.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_PropRef.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/query/CQueryToken.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

// Some logged line holds the text.
bool Logged(const LogCapture& rCapture, const std::string& strPart) {
  for (const std::string& str : rCapture.Texts())
    if (str.find(strPart) != std::string::npos) return true;
  return false;
}

// Counts the item insertions and erasures a linked list reports.
class TListWatcher : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TListWatcher> s_typeData("testSortListWatcher", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorMessageTargetImpl<TListWatcher>>();
    return lvType;
  }
  void DestroyValue() override { StopReceivingAllMessages(); }
  CDispatchTargetLinkedList* GetMsgDispatchListImpl() { return &m_objDispatchList; }
  bool HandleMessageImpl(CDispatcher*, const CKeltorMessage* pMsg) {
    if (KeltorMessageCast<CKMsg_LinkedListItemInserted>(pMsg)) ++m_nInserted;
    if (KeltorMessageCast<CKMsg_LinkedListItemErased>(pMsg)) ++m_nErased;
    return true;
  }

  CDispatchTargetLinkedList m_objDispatchList;
  int32_t m_nInserted = 0;
  int32_t m_nErased = 0;
};

using Strings = std::vector<std::string>;

class SortTest : public QueryExprTest {
 protected:
  void SetUp() override {
    StartPool<TInt, TFloat, TStr, TPlain, TQueryRecorder, TSource, TSourceInst, TShapeNode, TListWatcher>();
    m_lvTarget = m_pPool->CreateValue<TQueryRecorder>();
    m_lvSelf = Int(100);
    m_lvNames = CKVPropList::Create(m_pPool, nullptr);
    m_context = CParseContext(m_pPool);
    m_lvX = m_pPool->GetString("x");
    m_lvK = m_pPool->GetPropName("k");
  }
  void TearDown() override {
    if (m_lvInst && m_lvStarted) Stop(m_lvStarted.get());
    m_lvStarted = nullptr;
    m_mapNames.clear();
    m_lvX = nullptr;
    m_lvK = nullptr;
    QueryExprTest::TearDown();
  }

  // An element named for the test whose key property k the test can change.
  KeltorPtr<CKVPropList> Element(const std::string& strName, int32_t nKey) {
    KeltorPtr<CKVPropList> lvElement = CKVPropList::Create(m_pPool, nullptr);
    lvElement->SetPropValueImpl(m_lvK.get(), Int(nKey).get());
    m_mapNames[lvElement.get()] = strName;
    return lvElement;
  }
  std::string Name(CKeltorValue* lvValue) {
    auto it = m_mapNames.find(lvValue);
    return it == m_mapNames.end() ? ValueText(lvValue) : it->second;
  }
  Strings Names(CKeltorValue* lvList) {
    Strings vec;
    auto* lvLinked = KeltorCast<CKVLinkedList>(lvList);
    if (!lvLinked) return {"(no list)"};
    for (KeltorPtr<CKVLinkedListItem> lvItem = lvLinked->GetFirstLinkedListItemImpl(); lvItem;
         lvItem = lvItem->GetNextItem())
      vec.push_back(Name(lvItem->GetValue()));
    return vec;
  }
  Strings Output() { return Names(m_lvTarget->GetQueryTargetValueImpl(0)); }

  KeltorPtr<CKVQueryExpr> KeyOfX() {
    KeltorPtr<CKVQueryExpr> lvX = CKVQueryExpr_Variable::Create(m_context, m_lvX.get());
    return CKVQueryExpr_PropRef::Create(m_context, lvX.get(), m_lvK.get());
  }
  // x % n, a key with many ties for plain ints.
  KeltorPtr<CKVQueryExpr> XModulo(int32_t n) {
    KeltorPtr<CKVQueryExpr> lvX = CKVQueryExpr_Variable::Create(m_context, m_lvX.get());
    KeltorPtr<CKVQueryExpr> lvN = CKVQueryExpr_Literal::Create(m_context, Int(n).get(), nullptr);
    return CKVQueryExpr_BinaryOp::Create(
        m_context, *CQueryBinaryOperator::ForTokenType(CQueryToken::TOKEN_TYPE_MODULUS), lvX.get(), lvN.get());
  }
  KeltorPtr<CKVQueryExpr_Sort> Sort(CKVQueryExpr* lvInput, bool bAscending, CKVQueryExpr* lvKey) {
    return CKVQueryExpr_Sort::Create(m_context, lvInput, bAscending, lvKey ? m_lvX.get() : nullptr, lvKey);
  }
  KeltorPtr<CKVIndexedSet> Set(const std::vector<KeltorValuePtr>& vecValues) {
    KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
    for (const KeltorValuePtr& lv : vecValues) lvSet->AddIndexedValueImpl(lv.get());
    return lvSet;
  }
  KeltorPtr<CKVIndexedSet> Ints(const std::vector<int32_t>& vecValues) {
    std::vector<KeltorValuePtr> vec;
    for (int32_t n : vecValues) vec.push_back(Int(n));
    return Set(vec);
  }
  bool StartLive(KeltorPtr<CKVQueryExpr> lvExpr) {
    m_lvStarted = lvExpr;
    return Start(lvExpr.get());
  }

  KeltorPtr<CKVString> m_lvX;
  KeltorPtr<CKVString> m_lvK;
  KeltorPtr<CKVQueryExpr> m_lvStarted;
  std::map<CKeltorValue*, std::string> m_mapNames;
};

TEST_F(SortTest, EvaluatingOnceKeepsTiesInArrivalOrderInBothDirections) {
  struct {
    bool bAscending;
    bool bKeyed;
    Strings vecExpected;
  } const arrCases[] = {
      {true, true, {"3", "6", "1", "4", "2", "5"}},
      {false, true, {"2", "5", "1", "4", "3", "6"}},
      {true, false, {"1", "2", "3", "4", "5", "6"}},
      {false, false, {"6", "5", "4", "3", "2", "1"}},
  };
  KeltorPtr<TSource> lvInput = Source("numbers", Ints({1, 2, 3, 4, 5, 6}));
  for (const auto& rCase : arrCases) {
    SCOPED_TRACE(std::string(rCase.bAscending ? "ascending" : "descending") + (rCase.bKeyed ? " by x % 3" : ""));
    KeltorPtr<CKVQueryExpr_Sort> lvSort = Sort(lvInput.get(), rCase.bAscending, rCase.bKeyed ? XModulo(3).get() : nullptr);
    EXPECT_EQ(Names(lvSort->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), rCase.vecExpected);
  }
  // The key variable lives in a name space of its own.
  EXPECT_EQ(keltor::GetSize(m_lvNames.get()), 0);
}

TEST_F(SortTest, EvaluatingOnceFailsOnInputsAndKeysThatFail) {
  LogCapture capture;
  // A value that cannot be iterated.
  KeltorPtr<TSource> lvPlain = Source("plain", m_pPool->CreateValue<TPlain>());
  EXPECT_EQ(Sort(lvPlain.get(), true, nullptr)->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(),
            m_pPool->GetNotImplemented());
  EXPECT_TRUE(Logged(capture, "kvInput->Implements<CKeltorIterableInterface>() is false in"));
  // One key that fails fails the whole sort with that failure.
  KeltorPtr<TSource> lvInput = Source("numbers", Ints({1, 2}));
  KeltorPtr<CKVQueryExpr> lvY = CKVQueryExpr_Variable::Create(m_context, m_pPool->GetString("y").get());
  KeltorValuePtr lvResult = Sort(lvInput.get(), true, lvY.get())->Evaluate(m_lvSelf.get(), m_lvNames.get());
  EXPECT_TRUE(KeltorIsFailure(lvResult));
  EXPECT_TRUE(Logged(capture, "(kvSortValue)"));
}

TEST_F(SortTest, TextFormPutsABlankBeforeTheClosingBrace) {
  KeltorPtr<TSource> lvInput = Source("units");
  EXPECT_EQ(Text(Sort(lvInput.get(), true, KeyOfX().get()).get(), EXPR_STRING_PLAIN),
            "sortAscending(?{x: x.k }, units)");
  EXPECT_EQ(Text(Sort(lvInput.get(), false, nullptr).get(), EXPR_STRING_PLAIN), "sortDescending(units)");
  std::vector<KeltorPtr<CKVQueryExpr>> vecChildren;
  ASSERT_TRUE(Sort(lvInput.get(), true, KeyOfX().get())->GetChildExprs(vecChildren));
  EXPECT_EQ(vecChildren.size(), 2u);
}

// Mend: keys without a working less-than sort by their types' registry ids, then by arrival; an
// order by address would depend on where the allocator happened to put each key.
TEST_F(SortTest, KeysThatCannotBeComparedSortByTypeThenArrival) {
  KeltorValuePtr lvEarly = m_pPool->CreateValue<TPlain>();
  KeltorValuePtr lvLate = m_pPool->CreateValue<TPlain>();
  m_mapNames[lvEarly.get()] = "early";
  m_mapNames[lvLate.get()] = "late";
  KeltorValuePtr lvB(m_pPool->GetString("b").get());
  KeltorValuePtr lvA(m_pPool->GetString("a").get());
  const std::vector<KeltorValuePtr> vecInput = {lvLate, Int(2), lvB, lvEarly, Int(1), lvA};
  // The groups in the order of their types' ids, each sorted within.
  std::vector<std::pair<int32_t, Strings>> vecGroups = {
      {Int(0)->GetTypeData()->GetIndex(), {"1", "2"}},
      {lvA->GetTypeData()->GetIndex(), {ValueText(lvA.get()), ValueText(lvB.get())}},
      {lvEarly->GetTypeData()->GetIndex(), {"late", "early"}},
  };
  std::sort(vecGroups.begin(), vecGroups.end());
  Strings vecExpected;
  for (const auto& [nId, vec] : vecGroups) vecExpected.insert(vecExpected.end(), vec.begin(), vec.end());

  KeltorPtr<TSource> lvInput = Source("mixed", Set(vecInput));
  EXPECT_EQ(Names(Sort(lvInput.get(), true, nullptr)->Evaluate(m_lvSelf.get(), m_lvNames.get()).get()), vecExpected);
  ASSERT_TRUE(StartLive(Sort(lvInput.get(), true, nullptr)));
  EXPECT_EQ(Output(), vecExpected);
  // The order is one: every key before and after another is never also after and before it.
  for (const KeltorValuePtr& lvP : vecInput)
    for (const KeltorValuePtr& lvQ : vecInput)
      EXPECT_FALSE(ReversibleLessThan::IsLessThan(lvP.get(), lvQ.get()) &&
                   ReversibleLessThan::IsLessThan(lvQ.get(), lvP.get()));
}

class LiveSortTest : public SortTest {
 protected:
  void SetUp() override {
    SortTest::SetUp();
    m_lvA = Element("a", 2);
    m_lvB = Element("b", 1);
    m_lvC = Element("c", 2);
    m_lvD = Element("d", 3);
    m_lvInput = Source("units", Set({m_lvA, m_lvB, m_lvC, m_lvD}));
  }
  void TearDown() override {
    m_lvWatcher = nullptr;
    m_lvA = m_lvB = m_lvC = m_lvD = nullptr;
    m_lvInput = nullptr;
    SortTest::TearDown();
  }
  void Watch() {
    m_lvWatcher = m_pPool->CreateValue<TListWatcher>();
    ASSERT_TRUE(m_lvWatcher->StartReceivingMessagesFrom(KeltorCast<CKVLinkedList>(m_lvTarget->GetQueryTargetValueImpl(0))));
  }

  KeltorPtr<CKVPropList> m_lvA, m_lvB, m_lvC, m_lvD;
  KeltorPtr<TSource> m_lvInput;
  KeltorPtr<TListWatcher> m_lvWatcher;
};

TEST_F(LiveSortTest, TiesKeepTheOrderTheirKeysArrivedInBothDirections) {
  ASSERT_TRUE(StartLive(Sort(m_lvInput.get(), true, KeyOfX().get())));
  EXPECT_EQ(Output(), (Strings{"b", "a", "c", "d"}));
  Stop(m_lvStarted.get());
  m_lvTarget->m_vecEvents.clear();
  ASSERT_TRUE(StartLive(Sort(m_lvInput.get(), false, KeyOfX().get())));
  EXPECT_EQ(Output(), (Strings{"d", "a", "c", "b"}));
}

TEST_F(LiveSortTest, AKeyChangeMovesOnlyItsElementWithOneEraseAndOneInsert) {
  ASSERT_TRUE(StartLive(Sort(m_lvInput.get(), true, KeyOfX().get())));
  Watch();
  auto* lvList = KeltorCast<CKVLinkedList>(m_lvTarget->GetQueryTargetValueImpl(0));
  KeltorPtr<CKVLinkedListItem> lvFirstItem = lvList->GetFirstLinkedListItemImpl();
  // b's key becomes equal to a's and c's: it goes after them.
  m_lvB->SetPropValueImpl(m_lvK.get(), Int(2).get());
  EXPECT_EQ(Output(), (Strings{"a", "c", "b", "d"}));
  EXPECT_EQ(m_lvWatcher->m_nErased, 1);
  EXPECT_EQ(m_lvWatcher->m_nInserted, 1);
  // The same list throughout: the target heard of the change only through it.
  EXPECT_EQ(m_lvTarget->GetQueryTargetValueImpl(0), lvList);
  EXPECT_NE(lvList->GetFirstLinkedListItemImpl(), lvFirstItem);
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), 1u);
  // A key equal to the one held moves nothing.
  m_lvB->SetPropValueImpl(m_lvK.get(), Int(2).get());
  m_lvD->SetPropValueImpl(m_lvK.get(), Int(0).get());
  EXPECT_EQ(Output(), (Strings{"d", "a", "c", "b"}));
  EXPECT_EQ(m_lvWatcher->m_nErased, 2);
  EXPECT_EQ(m_lvWatcher->m_nInserted, 2);
}

TEST_F(LiveSortTest, ElementsArriveLeaveAndAreReplacedThroughTheInputSet) {
  auto* lvSet = KeltorCast<CKVIndexedSet>(m_lvInput->m_lvValue.get());
  ASSERT_TRUE(StartLive(Sort(m_lvInput.get(), true, KeyOfX().get())));
  KeltorPtr<CKVPropList> lvE = Element("e", 0);
  const int32_t nE = lvSet->AddIndexedValueImpl(lvE.get());
  EXPECT_EQ(Output(), (Strings{"e", "b", "a", "c", "d"}));
  // Replaced: a leaves and its successor enters after the ties of its key.
  KeltorPtr<CKVPropList> lvF = Element("f", 2);
  ASSERT_TRUE(lvSet->SetIndexedValueImpl(0, lvF.get()));
  EXPECT_EQ(Output(), (Strings{"e", "b", "c", "f", "d"}));
  ASSERT_TRUE(lvSet->RemoveIndexedValueImpl(nE));
  EXPECT_EQ(Output(), (Strings{"b", "c", "f", "d"}));
  // The element, not its key, is the child's value; the container gives the record.
  auto* lvInst = KeltorCast<CKVQueryExprInst_Sort>(m_lvInst.get());
  ASSERT_NE(lvInst, nullptr);
  EXPECT_EQ(lvInst->GetChildValue(1), m_lvB.get());
  EXPECT_NE(KeltorCast<CKVSortInputData>(lvInst->GetIndexedValueImpl(1).get()), nullptr);
  EXPECT_EQ(lvInst->GetIndexImpl(m_lvB.get(), 0, 4), -1);
}

TEST_F(LiveSortTest, ANewInputClearsTheTargetAndSetsANewList) {
  ASSERT_TRUE(StartLive(Sort(m_lvInput.get(), true, nullptr)));
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), 1u);
  m_lvInput->Deliver(m_lvInput->m_lvValue);  // the same input changes nothing
  EXPECT_EQ(m_lvTarget->m_vecEvents.size(), 1u);
  m_lvInput->Deliver(Ints({3, 1, 2}));
  EXPECT_EQ(Output(), (Strings{"1", "2", "3"}));
  ASSERT_EQ(m_lvTarget->m_vecEvents.size(), 3u);
  EXPECT_EQ(m_lvTarget->m_vecEvents[1], "clear 0");
  LogCapture capture;
  m_lvInput->Deliver(Int(4));
  EXPECT_TRUE(Logged(capture, "Must implement indexed set interface."));
  EXPECT_EQ(m_lvTarget->GetQueryTargetValueImpl(0), nullptr);
}

// Mend: a proxied input that is dropped without handing its elements back must not leave their
// keys running: they would write into records and a list that are gone.
TEST_F(LiveSortTest, DroppingAProxiedInputStopsTheKeysStillRunning) {
  KeltorPtr<CKVIndexedSetProxy> lvProxy = CKVIndexedSetProxy::Create(m_pPool);
  m_lvInput->m_lvValue = lvProxy;
  ASSERT_TRUE(StartLive(Sort(m_lvInput.get(), true, KeyOfX().get())));
  ASSERT_GE(lvProxy->AddIndexedValueImpl(m_lvA.get()), 0);
  ASSERT_GE(lvProxy->AddIndexedValueImpl(m_lvB.get()), 0);
  EXPECT_EQ(Output(), (Strings{"b", "a"}));
  LogCapture capture;
  m_lvInput->Withdraw();
  EXPECT_FALSE(Logged(capture, "!m_bRunning"));
  EXPECT_EQ(m_lvTarget->GetQueryTargetValueImpl(0), nullptr);
  // Nothing listens to the elements any more.
  m_lvA->SetPropValueImpl(m_lvK.get(), Int(0).get());
  EXPECT_FALSE(Logged(capture, " is NULL in "));
}

TEST_F(LiveSortTest, TheDumpShowsTheInputAndOneKeyPerElement) {
  ASSERT_TRUE(StartLive(Sort(m_lvInput.get(), true, KeyOfX().get())));
  TTreeLines lines;
  m_lvStarted->WalkQueryTree(lines, m_lvInst.get(), m_lvSelf.get(), m_lvNames.get(), "root", 0);
  // The root, the input, and per element its key with the key's variable.
  ASSERT_EQ(lines.m_vecLines.size(), 1u + 1u + 4u * 2u);
  EXPECT_NE(lines.m_vecLines[8].find("child 3"), std::string::npos);
  EXPECT_NE(lines.m_vecLines[0].find("root sort"), std::string::npos);
  EXPECT_NE(lines.m_vecLines[1].find("input source"), std::string::npos);
  EXPECT_NE(lines.m_vecLines[8].find("[2]"), std::string::npos);
}

}  // namespace
}  // namespace zt::test
