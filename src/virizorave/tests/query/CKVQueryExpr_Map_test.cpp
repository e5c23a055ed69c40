// Maps, map(?{x: sub}, input): the live instance keeps one sub-expression per input element and
// writes their values into the proxy it handed its target, index for index, through the
// reserved-index protocol, whether the input is a proxy its producer writes through or a plain
// indexed set followed through a bridge; the one-shot value and the text form.
#include "virizorave/query/CKVQueryExpr_Map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/containers/CKVMap.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/query/CKVQueryExpr_Literal.h"
#include "virizorave/query/CKVQueryExpr_Subscript.h"
#include "virizorave/query/CKVQueryExpr_Variable.h"
#include "virizorave/tests/query/QueryTestSupport.h"
#include "virizorave/values/CKVString.h"

namespace zt::test {
namespace {

// A consumer of a set-valued query ("testMapConsumer"): it points a proxy it receives at itself,
// as the set queries do, keeps the elements in a set of its own and writes one line per call.
class TMapConsumer : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TMapConsumer> s_typeData("testMapConsumer", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorQueryTargetImpl<TMapConsumer>>();
    lvType->AddInterface<CKeltorIndexedContainerImpl<TMapConsumer>>();
    lvType->AddInterface<CKeltorIndexedSetImpl<TMapConsumer>>();
    return lvType;
  }
  void DestroyValue() override {
    m_lvStore = nullptr;
    m_lvProxy = nullptr;
  }

  CKeltorValue* GetQueryTargetValueImpl(int32_t) { return m_lvProxy.get(); }
  bool SetQueryTargetValueImpl(int32_t, CKeltorValue* lvValue) {
    m_vecEvents.push_back("output set");
    m_lvProxy = lvValue;
    if (auto* lvProxy = KeltorCast<CKVIndexedSetProxy>(lvValue)) lvProxy->SetProxiedContainer(this);
    return true;
  }
  bool ClearQueryTargetValueImpl(int32_t) {
    m_vecEvents.push_back("output clear");
    m_lvProxy = nullptr;
    return true;
  }

  int32_t GetIndexUpperBoundImpl() { return m_lvStore->GetIndexUpperBoundImpl(); }
  bool IsValidIndexImpl(int32_t n) { return m_lvStore->IsValidIndexImpl(n); }
  KeltorValuePtr GetIndexedValueImpl(int32_t n) { return m_lvStore->GetIndexedValueImpl(n); }
  bool SetIndexedValueImpl(int32_t n, CKeltorValue* lv) {
    m_vecEvents.push_back("set " + std::to_string(n) + " " + ValueText(lv));
    return m_lvStore->SetIndexedValueImpl(n, lv);
  }
  int32_t GetIndexImpl(CKeltorValue* lv, int32_t nStart, int32_t nEnd) { return m_lvStore->GetIndexImpl(lv, nStart, nEnd); }
  int32_t AddIndexedValueImpl(CKeltorValue* lv) {
    const int32_t n = m_lvStore->AddIndexedValueImpl(lv);
    m_vecEvents.push_back("add " + std::to_string(n) + " " + ValueText(lv));
    return n;
  }
  bool RemoveIndexedValueImpl(int32_t n) {
    m_vecEvents.push_back("remove " + std::to_string(n));
    return m_lvStore->RemoveIndexedValueImpl(n);
  }
  int32_t ReserveIndexImpl() {
    const int32_t n = m_lvStore->ReserveIndexImpl();
    m_vecEvents.push_back("reserve " + std::to_string(n));
    return n;
  }
  bool ReturnReservedIndexImpl(int32_t n) {
    m_vecEvents.push_back("return " + std::to_string(n));
    return m_lvStore->ReturnReservedIndexImpl(n);
  }
  bool FillReservedIndexImpl(int32_t n, CKeltorValue* lv) {
    m_vecEvents.push_back("fill " + std::to_string(n) + " " + ValueText(lv));
    return m_lvStore->FillReservedIndexImpl(n, lv);
  }
  bool UnfillReservedIndexImpl(int32_t n) {
    m_vecEvents.push_back("unfill " + std::to_string(n));
    return m_lvStore->UnfillReservedIndexImpl(n);
  }

  // The values held, index by index: "0=1 2=3".
  std::string Contents() {
    std::string str;
    for (int32_t i = 0; i < m_lvStore->GetIndexUpperBoundImpl(); ++i) {
      if (!m_lvStore->IsValidIndexImpl(i)) continue;
      if (!str.empty()) str += " ";
      str += std::to_string(i) + "=" + ValueText(m_lvStore->GetIndexedValueImpl(i).get());
    }
    return str;
  }

  KeltorPtr<CKVIndexedSet> m_lvStore;
  KeltorValuePtr m_lvProxy;
  std::vector<std::string> m_vecEvents;
};

class MapExprTest : public QueryExprTest {
 protected:
  // The base's start, with the consumer's class as well.
  void SetUp() override {
    StartPool<TInt, TFloat, TStr, TPlain, TQueryRecorder, TSource, TSourceInst, TShapeNode, TMapConsumer>();
    m_lvTarget = m_pPool->CreateValue<TQueryRecorder>();
    m_lvSelf = Int(100);
    m_lvNames = CKVPropList::Create(m_pPool, nullptr);
    m_context = CParseContext(m_pPool);
    m_context.m_lvResourceName = m_pPool->GetString("test.kmd");
    m_context.m_nLine = 3;
    m_context.m_nColumn = 7;
    m_lvConsumer = m_pPool->CreateValue<TMapConsumer>();
    m_lvConsumer->m_lvStore = CKVIndexedSet::Create(m_pPool);
  }
  void TearDown() override {
    if (m_lvInst) EXPECT_TRUE(Stop());
    m_lvMap = nullptr;
    m_lvInput = nullptr;
    m_lvSub = nullptr;
    m_lvConsumer = nullptr;
    QueryExprTest::TearDown();
  }

  KeltorPtr<CKVString> Name(const char* sz) { return m_pPool->GetString(sz); }
  KeltorValuePtr Str(const char* sz) { return m_pPool->GetString(sz); }
  KeltorPtr<CKVIndexedSet> Set(std::vector<int32_t> vecItems) {
    KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
    for (int32_t n : vecItems) lvSet->AddIndexedValueImpl(Int(n).get());
    return lvSet;
  }
  // map(?{x: sub}, in) over a hand-driven input; the sub-expression reads x unless given.
  void Make(KeltorValuePtr lvInputValue, KeltorPtr<CKVQueryExpr> lvSub = nullptr) {
    m_lvInput = Source("in", lvInputValue);
    m_lvSub = lvSub ? lvSub : KeltorPtr<CKVQueryExpr>(CKVQueryExpr_Variable::Create(m_context, Name("x").get()));
    m_lvMap = CKVQueryExpr_Map::Create(m_context, Name("x").get(), m_lvInput.get(), m_lvSub.get());
    ASSERT_NE(m_lvMap, nullptr);
  }
  bool Start() {
    return m_lvMap->StartUpdatingQueryTarget(&m_lvInst, m_lvConsumer.get(), 0, m_lvSelf.get(), m_lvNames.get());
  }
  bool Stop() { return m_lvMap->StopUpdatingQueryTarget(&m_lvInst, m_lvConsumer.get(), 0); }
  CKVQueryExprInst_Map* Inst() { return KeltorPtrCast<CKVQueryExprInst_Map>(m_lvInst); }
  std::vector<std::string>& Events() { return m_lvConsumer->m_vecEvents; }
  std::vector<std::string> EventsSince(std::size_t nFirst) {
    return {Events().begin() + static_cast<std::ptrdiff_t>(nFirst), Events().end()};
  }

  KeltorPtr<TMapConsumer> m_lvConsumer;
  KeltorPtr<TSource> m_lvInput;
  KeltorPtr<CKVQueryExpr> m_lvSub;
  KeltorPtr<CKVQueryExpr_Map> m_lvMap;
};

// ---- Through a bridge over a plain indexed set

TEST_F(MapExprTest, TheElementsOfASetAppearAtTheirOwnIndicesAndFollowIt) {
  KeltorPtr<CKVIndexedSet> lvSet = Set({1, 2});
  Make(lvSet);
  ASSERT_TRUE(Start());
  EXPECT_EQ(Events(), (std::vector<std::string>{"output set", "reserve 0", "fill 0 1", "reserve 1", "fill 1 2"}))
      << "the proxy reaches the target before any element";
  lvSet->AddIndexedValueImpl(Int(3).get());
  lvSet->RemoveIndexedValueImpl(0);
  EXPECT_EQ(m_lvConsumer->Contents(), "1=2 2=3");
  EXPECT_EQ(Inst()->GetChildValue(-1), lvSet.get());
}

TEST_F(MapExprTest, AChangedElementRebindsTheVariableOfItsOwnChildWithoutRestartingIt) {
  KeltorPtr<CKVIndexedSet> lvSet = Set({1, 2});
  Make(lvSet);
  ASSERT_TRUE(Start());
  CKVQueryExprInst* lvChild = Inst()->GetChildData(1)->m_kvSubExprInst.get();
  const std::size_t nBefore = Events().size();
  lvSet->SetIndexedValueImpl(1, Int(20).get());
  EXPECT_EQ(EventsSince(nBefore), (std::vector<std::string>{"set 1 20"}));
  EXPECT_EQ(Inst()->GetChildData(1)->m_kvSubExprInst.get(), lvChild);
  EXPECT_EQ(m_lvConsumer->Contents(), "0=1 1=20");
}

TEST_F(MapExprTest, RemovingAnElementUnfillsItsIndexBeforeGivingItBack) {
  KeltorPtr<CKVIndexedSet> lvSet = Set({1, 2});
  Make(lvSet);
  ASSERT_TRUE(Start());
  const std::size_t nBefore = Events().size();
  lvSet->RemoveIndexedValueImpl(0);
  EXPECT_EQ(EventsSince(nBefore), (std::vector<std::string>{"unfill 0", "return 0"}));
  EXPECT_EQ(Inst()->GetChildData(0), nullptr);
}

TEST_F(MapExprTest, ClearingABridgedInputRemovesEveryElementBeforeTheOutputIsCleared) {
  Make(Set({1, 2}));
  ASSERT_TRUE(Start());
  const std::size_t nBefore = Events().size();
  m_lvInput->Withdraw();
  std::vector<std::string> vecEvents = EventsSince(nBefore);
  ASSERT_EQ(vecEvents.size(), 5u) << ::testing::PrintToString(vecEvents);
  EXPECT_EQ(vecEvents.back(), "output clear");
  std::sort(vecEvents.begin(), vecEvents.end() - 1);
  EXPECT_EQ(vecEvents, (std::vector<std::string>{"return 0", "return 1", "unfill 0", "unfill 1", "output clear"}));
  EXPECT_EQ(Inst()->GetChildValue(-1), nullptr);
  EXPECT_EQ(Inst()->GetOutputProxy(), nullptr);
}

TEST_F(MapExprTest, AnElementWhoseSubExpressionHasNoValueHoldsAReservedUnfilledIndex) {
  KeltorPtr<TSource> lvSub = Source("s");
  Make(Set({1}), lvSub);
  ASSERT_TRUE(Start());
  EXPECT_EQ(Events(), (std::vector<std::string>{"output set", "reserve 0"}));
  EXPECT_EQ(m_lvConsumer->m_lvStore->GetIndexUpperBoundImpl(), 1);
  EXPECT_EQ(m_lvConsumer->m_lvStore->GetSizeImpl(), 0);
  // A value fills it, another one sets it, none unfills it, and a value fills it again.
  lvSub->Deliver(Int(5));
  lvSub->Deliver(Int(6));
  lvSub->Withdraw();
  lvSub->Deliver(Int(7));
  EXPECT_EQ(EventsSince(2), (std::vector<std::string>{"fill 0 5", "set 0 6", "unfill 0", "fill 0 7"}));
}

TEST_F(MapExprTest, AnEqualInputAgainChangesNothing) {
  KeltorPtr<CKVIndexedSet> lvSet = Set({1});
  Make(lvSet);
  ASSERT_TRUE(Start());
  CKVIndexedSetProxy* lvProxy = Inst()->GetOutputProxy();
  const std::size_t nBefore = Events().size();
  m_lvInput->Deliver(lvSet);
  EXPECT_TRUE(EventsSince(nBefore).empty());
  EXPECT_EQ(Inst()->GetOutputProxy(), lvProxy);
}

TEST_F(MapExprTest, AStopWithdrawsEverythingAndEndsEveryChild) {
  KeltorPtr<TSource> lvSub = Source("s", Int(9));
  Make(Set({1, 2}), lvSub);
  ASSERT_TRUE(Start());
  EXPECT_EQ(lvSub->GetNumLiveInstances(), 2);
  LogCapture capture;
  ASSERT_TRUE(Stop());
  EXPECT_EQ(lvSub->GetNumLiveInstances(), 0);
  EXPECT_EQ(m_lvInput->GetNumLiveInstances(), 0);
  EXPECT_EQ(Events().back(), "output clear");
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
}

TEST_F(MapExprTest, TheTreeDumpShowsTheInputThenEachChildWithTheLastMarked) {
  Make(Set({1, 2}), Source("s", Int(9)));
  ASSERT_TRUE(Start());
  TTreeLines lines;
  m_lvMap->WalkQueryTree(lines, m_lvInst.get(), m_lvSelf.get(), m_lvNames.get(), "root", 0);
  ASSERT_EQ(lines.m_vecLines.size(), 4u) << ::testing::PrintToString(lines.m_vecLines);
  EXPECT_NE(lines.m_vecLines[0].find(" | test.kmd(3:7) | map(?{x: s}, in)"), std::string::npos);
  EXPECT_EQ(lines.m_vecLines[1].rfind("  input source = ", 0), 0u) << lines.m_vecLines[1];
  EXPECT_NE(lines.m_vecLines[1].find(" [0] | in"), std::string::npos) << lines.m_vecLines[1];
  EXPECT_EQ(lines.m_vecLines[2], "  child 0 source = [int 9] [0] | s");
  EXPECT_EQ(lines.m_vecLines[3], "  child 1 source = [int 9] [2] | s");
}

// ---- Through a proxy the producer writes into

TEST_F(MapExprTest, AProducersReservedIndicesPassThroughToTheOutput) {
  KeltorPtr<CKVIndexedSetProxy> lvInput = CKVIndexedSetProxy::Create(m_pPool);
  Make(lvInput);
  ASSERT_TRUE(Start());
  EXPECT_EQ(lvInput->GetProxiedContainer(), m_lvInst.get());
  const int32_t nIndex = lvInput->ReserveIndexImpl();
  EXPECT_EQ(nIndex, 0);
  ASSERT_TRUE(lvInput->FillReservedIndexImpl(nIndex, Int(4).get()));
  ASSERT_TRUE(lvInput->SetIndexedValueImpl(nIndex, Int(5).get()));
  ASSERT_TRUE(lvInput->UnfillReservedIndexImpl(nIndex));
  ASSERT_TRUE(lvInput->ReturnReservedIndexImpl(nIndex));
  EXPECT_EQ(Events(), (std::vector<std::string>{"output set", "reserve 0", "fill 0 4", "set 0 5", "unfill 0",
                                                "return 0"}));
  // A producer's add and remove are the same two steps each.
  const int32_t nAdded = lvInput->AddIndexedValueImpl(Int(6).get());
  ASSERT_TRUE(lvInput->RemoveIndexedValueImpl(nAdded));
  EXPECT_EQ(EventsSince(6), (std::vector<std::string>{"reserve 0", "fill 0 6", "unfill 0", "return 0"}));
}

TEST_F(MapExprTest, AProxiedInputDetachedWithElementsLeftStopsTheirInstances) {
  KeltorPtr<CKVIndexedSetProxy> lvInput = CKVIndexedSetProxy::Create(m_pPool);
  KeltorPtr<TSource> lvSub = Source("s", Int(9));
  Make(lvInput, lvSub);
  ASSERT_TRUE(Start());
  lvInput->AddIndexedValueImpl(Int(1).get());
  lvInput->AddIndexedValueImpl(Int(2).get());
  ASSERT_EQ(lvSub->GetNumLiveInstances(), 2);
  const std::size_t nBefore = Events().size();
  m_lvInput->Withdraw();
  EXPECT_EQ(lvSub->GetNumLiveInstances(), 0);
  EXPECT_TRUE(lvSub->m_vecRunning.empty());
  EXPECT_EQ(EventsSince(nBefore),
            (std::vector<std::string>{"unfill 0", "return 0", "unfill 1", "return 1", "output clear"}));
  EXPECT_EQ(lvInput->GetProxiedContainer(), nullptr);
}

TEST_F(MapExprTest, AnElementWhoseSubExpressionFailsToStartGivesItsIndexBack) {
  KeltorPtr<CKVIndexedSetProxy> lvInput = CKVIndexedSetProxy::Create(m_pPool);
  KeltorPtr<TSource> lvSub = Source("s", Int(9));
  Make(lvInput, lvSub);
  ASSERT_TRUE(Start());
  lvSub->m_bFailStart = true;
  LogCapture capture;
  EXPECT_EQ(lvInput->AddIndexedValueImpl(Int(1).get()), -1);
  EXPECT_EQ(EventsSince(1), (std::vector<std::string>{"reserve 0", "return 0"}));
  EXPECT_EQ(Inst()->GetChildData(0), nullptr);
}

// ---- Refusals

TEST_F(MapExprTest, AnInputThatIsNoIndexedSetIsRefusedWithTheMessage) {
  KeltorValuePtr lvNumber = Int(3);
  Make(lvNumber);
  LogCapture capture;
  EXPECT_FALSE(Start());
  m_lvInst = nullptr;
  bool bFound = false;
  for (const LogRecord& rRecord : capture.Records()) {
    const std::string strPrefix = "Invalid input " + std::string(lvNumber->ToSafeDebugCStr()) + " in ";
    if (rRecord.strText.rfind(strPrefix, 0) != 0) continue;
    bFound = true;
    EXPECT_NE(rRecord.strText.find(".  Must implement indexed set interface."), std::string::npos);
    EXPECT_EQ(rRecord.strSource, "Virizorave");
    EXPECT_EQ(rRecord.nLevel, 1);
  }
  EXPECT_TRUE(bFound) << ::testing::PrintToString(capture.Texts());
}

TEST_F(MapExprTest, ReadingTheInstanceAsAContainerLogsNotImplemented) {
  Make(Set({1}));
  ASSERT_TRUE(Start());
  LogCapture capture;
  EXPECT_EQ(keltor::GetIndexUpperBound(m_lvInst.get()), -1);
  EXPECT_EQ(keltor::GetIndexedValue(m_lvInst.get(), 0), nullptr);
  EXPECT_EQ(keltor::GetIndex(m_lvInst.get(), Int(1).get(), 0, -1), -1);
  EXPECT_EQ(capture.Count("Not implemented"), 3u) << ::testing::PrintToString(capture.Texts());
  for (const LogRecord& rRecord : capture.Records()) EXPECT_EQ(rRecord.strSource, "Virizorave");
  // Validity is answered by the output.
  EXPECT_TRUE(keltor::IsValidIndex(m_lvInst.get(), 0));
  EXPECT_FALSE(keltor::IsValidIndex(m_lvInst.get(), 1));
}

// ---- One-shot value and text

TEST_F(MapExprTest, EvaluationSkipsElementsWhoseSubExpressionFails) {
  KeltorPtr<CKVMap> lvLookup = CKVMap::Create(m_pPool);
  lvLookup->SetKeyedItemImpl(Str("a").get(), Int(1).get());
  lvLookup->SetKeyedItemImpl(Str("b").get(), Int(2).get());
  KeltorPtr<CKVQueryExpr_Subscript> lvSub = CKVQueryExpr_Subscript::Create(
      m_context, CKVQueryExpr_Literal::Create(m_context, lvLookup.get(), nullptr).get(),
      CKVQueryExpr_Variable::Create(m_context, Name("x").get()).get());
  KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(m_pPool);
  for (const char* sz : {"a", "z", "b"}) lvList->AppendListItemImpl(Str(sz).get());
  Make(lvList, lvSub);
  KeltorPtr<CKVIndexedSet> lvResult(KeltorPtrCast<CKVIndexedSet>(m_lvMap->Evaluate(m_lvSelf.get(), m_lvNames.get())));
  ASSERT_NE(lvResult, nullptr);
  EXPECT_EQ(lvResult->GetSizeImpl(), 2);
  EXPECT_EQ(ValueText(lvResult->GetIndexedValueImpl(0).get()), "1");
  EXPECT_EQ(ValueText(lvResult->GetIndexedValueImpl(1).get()), "2");
}

TEST_F(MapExprTest, EvaluationOfAnEmptyUniterableOrFailedInput) {
  Make(Set({}));
  KeltorPtr<CKVIndexedSet> lvEmpty(
      KeltorPtrCast<CKVIndexedSet>(m_lvMap->Evaluate(m_lvSelf.get(), m_lvNames.get())));
  ASSERT_NE(lvEmpty, nullptr);
  EXPECT_EQ(lvEmpty->GetSizeImpl(), 0);

  m_lvInput->m_lvValue = Int(3);
  EXPECT_EQ(m_lvMap->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(), m_pPool->GetNotImplemented());

  KeltorValuePtr lvError(m_pPool->CreateError("no input").get());
  m_lvInput->m_lvValue = lvError;
  EXPECT_EQ(m_lvMap->Evaluate(m_lvSelf.get(), m_lvNames.get()).get(), lvError.get());
}

TEST_F(MapExprTest, TheTextNamesVariableSubExpressionAndInput) {
  Make(Set({}), Source("s"));
  EXPECT_EQ(Text(m_lvMap.get(), EXPR_STRING_PLAIN), "map(?{x: s}, in)");
}

}  // namespace
}  // namespace zt::test
