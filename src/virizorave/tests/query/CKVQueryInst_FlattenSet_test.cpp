// flattenSet: the live instance, watched through an output that records every indexed-set
// operation it receives, and the one-shot call.
#include "virizorave/query/CKVQueryInst_FlattenSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/containers/CKVIndexedSetProxy.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorIndexedContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorQueryArgsInterface.h"
#include "virizorave/tests/query/QueryTestSupport.h"

namespace zt::test {
namespace {

// An argument source whose arguments the test sets by hand; stopping an argument withdraws it.
class TFlattenArgs : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TFlattenArgs> s_typeData("testFlattenArgs", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorQueryArgsImpl<TFlattenArgs>>();
    return lvType;
  }
  int32_t GetNumQueryArgsImpl() { return m_nNumArgs; }
  bool StartUpdatingQueryArgImpl(int32_t, CKeltorValue*) { return true; }
  bool StopUpdatingQueryArgImpl(int32_t nArg, CKeltorValue* lvQueryInst) {
    return KeltorCast<CKVQueryInst>(lvQueryInst)->ClearArgValue(nArg);
  }
  int32_t m_nNumArgs = 1;
};

// An indexed set that writes each operation it receives as a line: "reserve 1", "fill 1 5".
class TSetRecorder : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TSetRecorder> s_typeData("testSetRecorder", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
    lvType->AddInterface<CKeltorIndexedContainerImpl<TSetRecorder>>();
    lvType->AddInterface<CKeltorIndexedSetImpl<TSetRecorder>>();
    return lvType;
  }
  void DestroyValue() override { m_lvSet = nullptr; }
  CKVIndexedSet* Set() {
    if (!m_lvSet) m_lvSet = CKVIndexedSet::Create(GetPool());
    return m_lvSet.get();
  }
  void Note(const std::string& str) { m_vecEvents.push_back(str); }

  int32_t GetIndexUpperBoundImpl() { return Set()->GetIndexUpperBoundImpl(); }
  bool IsValidIndexImpl(int32_t n) { return Set()->IsValidIndexImpl(n); }
  KeltorValuePtr GetIndexedValueImpl(int32_t n) { return Set()->GetIndexedValueImpl(n); }
  bool SetIndexedValueImpl(int32_t n, CKeltorValue* lv) {
    Note("set " + std::to_string(n) + " " + ValueText(lv));
    return Set()->SetIndexedValueImpl(n, lv);
  }
  int32_t GetIndexImpl(CKeltorValue* lv, int32_t nStart, int32_t nEnd) { return Set()->GetIndexImpl(lv, nStart, nEnd); }
  int32_t AddIndexedValueImpl(CKeltorValue* lv) {
    const int32_t n = Set()->AddIndexedValueImpl(lv);
    Note("add " + std::to_string(n) + " " + ValueText(lv));
    return n;
  }
  bool RemoveIndexedValueImpl(int32_t n) {
    Note("remove " + std::to_string(n));
    return Set()->RemoveIndexedValueImpl(n);
  }
  int32_t ReserveIndexImpl() {
    const int32_t n = Set()->ReserveIndexImpl();
    Note("reserve " + std::to_string(n));
    return n;
  }
  bool ReturnReservedIndexImpl(int32_t n) {
    Note("return " + std::to_string(n));
    return Set()->ReturnReservedIndexImpl(n);
  }
  bool FillReservedIndexImpl(int32_t n, CKeltorValue* lv) {
    Note("fill " + std::to_string(n) + " " + ValueText(lv));
    return Set()->FillReservedIndexImpl(n, lv);
  }
  bool UnfillReservedIndexImpl(int32_t n) {
    Note("unfill " + std::to_string(n));
    return Set()->UnfillReservedIndexImpl(n);
  }

  KeltorPtr<CKVIndexedSet> m_lvSet;
  std::vector<std::string> m_vecEvents;
};

// "i:value" for each valid index, in index order.
std::string Contents(CKeltorValue* lvSet) {
  std::string str;
  for (int32_t i = 0; i < keltor::GetIndexUpperBound(lvSet); ++i) {
    if (!keltor::IsValidIndex(lvSet, i)) continue;
    if (!str.empty()) str += " ";
    str += std::to_string(i) + ":" + ValueText(keltor::GetIndexedValue(lvSet, i).get());
  }
  return str;
}

using Events = std::vector<std::string>;

class FlattenSetTest : public PoolTest {
 protected:
  void SetUp() override {
    StartPool<TInt, TFloat, TStr, TPlain, TQueryRecorder, TFlattenArgs, TSetRecorder>();
    m_lvTarget = m_pPool->CreateValue<TQueryRecorder>();
    m_lvOutput = m_pPool->CreateValue<TSetRecorder>();
  }
  void TearDown() override {
    m_lvInst = nullptr;
    m_lvArgs = nullptr;
    m_lvTarget = nullptr;
    m_lvOutput = nullptr;
    PoolTest::TearDown();
  }

  KeltorValuePtr Int(int32_t n) { return CKVInt::Create(m_pPool, n); }
  KeltorPtr<CKVIndexedSet> Set(std::initializer_list<KeltorValuePtr> values) {
    KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(m_pPool);
    for (const KeltorValuePtr& lv : values) lvSet->AddIndexedValueImpl(lv.get());
    return lvSet;
  }
  // A started instance of nArgs arguments whose output proxy writes into m_lvOutput.
  void Start(int32_t nArgs = 1) {
    m_lvArgs = m_pPool->CreateValue<TFlattenArgs>();
    m_lvArgs->m_nNumArgs = nArgs;
    m_lvInst = CKVQueryInst_FlattenSet::Create(m_pPool, m_lvTarget.get(), 0, m_lvArgs.get());
    ASSERT_NE(m_lvInst, nullptr);
    ASSERT_TRUE(m_lvInst->StartUpdatingQueryTarget());
    auto* lvProxy = KeltorCast<CKVIndexedSetProxy>(m_lvTarget->GetQueryTargetValueImpl(0));
    ASSERT_NE(lvProxy, nullptr);
    ASSERT_TRUE(lvProxy->SetProxiedContainer(m_lvOutput.get()));
  }
  void Stop() {
    ASSERT_TRUE(m_lvInst->StopUpdatingQueryTarget());
    EXPECT_EQ(m_lvInst->GetNumReserved(), 0);
    EXPECT_EQ(m_lvInst->GetNumBridges(), 0);
    EXPECT_EQ(m_lvTarget->m_vecEvents.back(), "clear 0");
  }
  std::string Output() { return Contents(m_lvOutput->Set()); }
  Events TakeEvents() {
    Events vec;
    vec.swap(m_lvOutput->m_vecEvents);
    return vec;
  }

  KeltorPtr<TQueryRecorder> m_lvTarget;
  KeltorPtr<TSetRecorder> m_lvOutput;
  KeltorPtr<TFlattenArgs> m_lvArgs;
  KeltorPtr<CKVQueryInst_FlattenSet> m_lvInst;
};

TEST_F(FlattenSetTest, NestedSetsKeepPlaceholderIndicesWhileTheirLeavesTakeTheirOwn) {
  Start();
  KeltorPtr<CKVIndexedSet> lvT = Set({Int(2), Int(3)});
  KeltorPtr<CKVIndexedSet> lvS = Set({Int(1), lvT});
  ASSERT_TRUE(m_lvInst->SetArgValue(0, lvS.get()));
  EXPECT_EQ(TakeEvents(),
            (Events{"reserve 0", "fill 0 1", "reserve 1", "reserve 2", "fill 2 2", "reserve 3", "fill 3 3"}));
  EXPECT_EQ(Output(), "0:1 2:2 3:3");
  EXPECT_EQ(m_lvInst->GetNumReserved(), 1);
  EXPECT_EQ(m_lvInst->GetNumBridges(), 2);

  // A leaf replaced by a set: its index stays, as the set's placeholder.
  KeltorPtr<CKVIndexedSet> lvU = Set({Int(9)});
  ASSERT_TRUE(lvS->SetIndexedValueImpl(0, lvU.get()));
  EXPECT_EQ(TakeEvents(), (Events{"unfill 0", "reserve 4", "fill 4 9"}));
  EXPECT_EQ(Output(), "2:2 3:3 4:9");

  // A nested set that leaves hands its placeholder back before its leaves go.
  ASSERT_TRUE(lvS->RemoveIndexedValueImpl(1));
  Events vecRemoval = TakeEvents();
  ASSERT_EQ(vecRemoval.size(), 3u);
  EXPECT_EQ(vecRemoval[0], "return 1");
  std::sort(vecRemoval.begin() + 1, vecRemoval.end());  // the bridge removes in no set order
  EXPECT_EQ(vecRemoval, (Events{"return 1", "remove 2", "remove 3"}));
  EXPECT_EQ(Output(), "4:9");

  // A nested set replaced by a leaf: the leaf fills the set's placeholder and leaves like a leaf.
  ASSERT_TRUE(lvS->SetIndexedValueImpl(0, Int(8).get()));
  EXPECT_EQ(TakeEvents(), (Events{"remove 4", "fill 0 8"}));
  EXPECT_EQ(Output(), "0:8");
  ASSERT_TRUE(lvS->RemoveIndexedValueImpl(0));
  EXPECT_EQ(TakeEvents(), (Events{"remove 0"}));

  // An empty nested set holds a placeholder and shows nothing.
  ASSERT_TRUE(lvS->AddIndexedValueImpl(Set({}).get()) >= 0);
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(m_lvInst->GetNumReserved(), 1);
  Stop();
}

TEST_F(FlattenSetTest, AnArgumentChangeReplacesWhatTheOldArgumentBrought) {
  Start(2);
  KeltorPtr<CKVIndexedSet> lvA = Set({Int(1)});
  ASSERT_TRUE(m_lvInst->SetArgValue(0, lvA.get()));
  ASSERT_TRUE(m_lvInst->SetArgValue(1, Set({Int(2), Set({Int(3)})}).get()));
  EXPECT_EQ(Output(), "0:1 1:2 3:3");
  // The same argument again changes nothing.
  TakeEvents();
  ASSERT_TRUE(m_lvInst->SetArgValue(0, lvA.get()));
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(m_lvInst->GetArgValue(0), lvA.get());

  ASSERT_TRUE(m_lvInst->SetArgValue(1, Set({Int(4)}).get()));
  EXPECT_EQ(Output(), "0:1 2:4");
  ASSERT_TRUE(m_lvInst->ClearArgValue(0));
  EXPECT_EQ(Output(), "2:4");
  Stop();
  EXPECT_EQ(Output(), "");

  // Started again, the target receives a new proxy.
  KeltorValuePtr lvFirstProxy(m_lvTarget->m_mapValues.empty() ? nullptr : m_lvTarget->GetQueryTargetValueImpl(0));
  EXPECT_EQ(lvFirstProxy, nullptr);
  ASSERT_TRUE(m_lvInst->StartUpdatingQueryTarget());
  EXPECT_NE(KeltorCast<CKVIndexedSetProxy>(m_lvTarget->GetQueryTargetValueImpl(0)), nullptr);
  ASSERT_TRUE(m_lvInst->StopUpdatingQueryTarget());
}

TEST_F(FlattenSetTest, TheSameSetMetTwiceIsBridgedForEachPlace) {
  Start(2);
  KeltorPtr<CKVIndexedSet> lvT = Set({Int(7)});
  KeltorPtr<CKVIndexedSet> lvS = Set({lvT, lvT});
  ASSERT_TRUE(m_lvInst->SetArgValue(0, lvS.get()));
  EXPECT_EQ(Output(), "1:7 3:7");
  EXPECT_EQ(m_lvInst->GetNumBridges(), 3);
  // Taking one occurrence out takes only its copy.
  ASSERT_TRUE(lvS->RemoveIndexedValueImpl(0));
  EXPECT_EQ(Output(), "3:7");

  // The same set as two arguments: each argument brings and takes its own copy.
  ASSERT_TRUE(m_lvInst->SetArgValue(1, lvT.get()));
  EXPECT_EQ(m_lvInst->GetNumBridges(), 3);
  ASSERT_TRUE(m_lvInst->ClearArgValue(0));
  EXPECT_EQ(Contents(m_lvOutput->Set()).size(), 3u);  // one "i:7"
  // A change of the shared set reaches the one copy left.
  ASSERT_TRUE(lvT->AddIndexedValueImpl(Int(8).get()) >= 0);
  EXPECT_NE(Output().find(":8"), std::string::npos);
  Stop();
  EXPECT_EQ(Output(), "");
}

TEST_F(FlattenSetTest, ASetThatContainsItselfIsRefusedWithAnOutputError) {
  Start();
  KeltorPtr<CKVIndexedSet> lvSelfish = Set({Int(1)});
  const int32_t nSelf = lvSelfish->AddIndexedValueImpl(lvSelfish.get());
  {
    LogCapture capture;
    EXPECT_TRUE(m_lvInst->SetArgValue(0, lvSelfish.get()));
    EXPECT_EQ(Output(), "");
    ASSERT_NE(m_lvInst->GetOutputError(), nullptr);
    EXPECT_EQ(capture.Records().size(), 1u);
  }
  // The one-shot call answers with an error value.
  KeltorValuePtr lvOnce =
      CKVQueryInst_FlattenSet::CallAsMethod(m_pPool, nullptr, CKeltorArray(m_pPool, {lvSelfish.get()}));
  ASSERT_NE(KeltorCast<CKVError>(lvOnce.get()), nullptr);
  EXPECT_NE(CKeltorValue::SafeToDebugString(lvOnce.get()).find("contains itself"), std::string::npos);
  ASSERT_TRUE(m_lvInst->ClearArgValue(0));

  // A cycle made later, through a nested set, is refused where it closes.
  KeltorPtr<CKVIndexedSet> lvT = Set({Int(2)});
  KeltorPtr<CKVIndexedSet> lvS = Set({Int(1), lvT});
  ASSERT_TRUE(m_lvInst->SetArgValue(0, lvS.get()));
  EXPECT_EQ(Output(), "0:1 2:2");
  const int32_t nBack = lvT->AddIndexedValueImpl(lvS.get());
  ASSERT_GE(nBack, 0);
  EXPECT_EQ(Output(), "0:1 2:2");
  EXPECT_NE(m_lvInst->GetOutputError(), nullptr);
  // Taking it out again balances the refused place.
  ASSERT_TRUE(lvT->RemoveIndexedValueImpl(nBack));
  Stop();
  EXPECT_EQ(Output(), "");
  // The test's own cycle, or the pool would not come out clean.
  ASSERT_TRUE(lvSelfish->RemoveIndexedValueImpl(nSelf));
}

TEST_F(FlattenSetTest, AFlattenSetArgumentWritesStraightIntoTheOuterOutput) {
  Start();
  KeltorPtr<TQueryRecorder> lvInnerTarget = m_pPool->CreateValue<TQueryRecorder>();
  KeltorPtr<TFlattenArgs> lvInnerArgs = m_pPool->CreateValue<TFlattenArgs>();
  KeltorPtr<CKVQueryInst_FlattenSet> lvInner =
      CKVQueryInst_FlattenSet::Create(m_pPool, lvInnerTarget.get(), 0, lvInnerArgs.get());
  ASSERT_TRUE(lvInner->StartUpdatingQueryTarget());
  ASSERT_TRUE(m_lvInst->SetArgValue(0, lvInnerTarget->GetQueryTargetValueImpl(0)));
  ASSERT_TRUE(lvInner->SetArgValue(0, Set({Int(1), Set({Int(2)})}).get()));
  EXPECT_EQ(Output(), "0:1 2:2");
  // The inner instance made no set of its own.
  EXPECT_EQ(lvInner->GetOutputProxy()->GetProxiedContainer(), m_lvInst.get());

  // It stops its arguments first, so its values leave before its proxy is detached.
  ASSERT_TRUE(lvInner->StopUpdatingQueryTarget());
  EXPECT_EQ(Output(), "");
  Stop();
}

TEST_F(FlattenSetTest, RefusesCallsWithoutSetsToFlatten) {
  LogCapture capture;
  m_lvArgs = m_pPool->CreateValue<TFlattenArgs>();
  m_lvArgs->m_nNumArgs = 0;
  EXPECT_EQ(CKVQueryInst_FlattenSet::Create(m_pPool, m_lvTarget.get(), 0, m_lvArgs.get()), nullptr);
  EXPECT_TRUE(capture.Contains("nNumArgs > 0 is false"));

  KeltorValuePtr lvNone = CKVQueryInst_FlattenSet::CallAsMethod(m_pPool, nullptr, CKeltorArray(m_pPool, 0));
  ASSERT_NE(KeltorCast<CKVError>(lvNone.get()), nullptr);
  EXPECT_EQ(CKeltorValue::SafeToDebugString(lvNone.get()), "Called FlattenSet with 0 arguments.");

  // Live, an argument must be a set; once, a leaf is kept as it is.
  Start();
  capture.Clear();
  KeltorValuePtr lvLeaf = Int(5);
  EXPECT_FALSE(m_lvInst->SetArgValue(0, lvLeaf.get()));
  bool bLogged = false;
  for (const std::string& str : capture.Texts())
    bLogged |= str.rfind("Got invalid new input value [int 5] in ", 0) == 0;
  EXPECT_TRUE(bLogged);
  EXPECT_EQ(Output(), "");
  KeltorValuePtr lvOnce = CKVQueryInst_FlattenSet::CallAsMethod(
      m_pPool, nullptr, CKeltorArray(m_pPool, {lvLeaf.get(), Set({Int(1), Set({Int(2)})}).get()}));
  EXPECT_EQ(Contents(lvOnce.get()), "0:5 1:1 2:2");
  Stop();
}

TEST_F(FlattenSetTest, IsAPoolBuiltin) {
  CKeltorValue* lvQuery = m_pPool->GetBuiltin(m_pPool->GetString("flattenSet").get());
  ASSERT_NE(lvQuery, nullptr);
  KeltorValuePtr lvResult =
      keltor::Call(lvQuery, nullptr, nullptr, CKeltorArray(m_pPool, {Set({Set({Int(3)})}).get()}));
  EXPECT_EQ(Contents(lvResult.get()), "0:3");
}

}  // namespace
}  // namespace zt::test
