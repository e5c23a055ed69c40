#include <map>
#include <set>

#include "virizorave/tests/containers/ContainerTestSupport.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"

namespace zt::test {
namespace {

class IndexedSetBridgeTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    m_lvInput = CKVIndexedSet::Create(m_pPool);
    m_lvOutput = CKVIndexedSet::Create(m_pPool);
    ASSERT_TRUE(m_lvInput && m_lvOutput);
  }
  void TearDown() override {
    m_lvInput = m_lvOutput = nullptr;
    ContainerTest::TearDown();
  }
  // Values 10, 12 and 15 at input indices 0, 2 and 5; 1, 3 and 4 free.
  void FillInputWithHoles() {
    for (int32_t i = 0; i < 6; ++i) ASSERT_EQ(m_lvInput->AddIndexedValueImpl(I(10 + i).get()), i);
    for (int32_t i : {1, 3, 4}) ASSERT_TRUE(m_lvInput->RemoveIndexedValueImpl(i));
  }
  KeltorPtr<CKVIndexedSetBridge> Bridge(CKVIndexedSet* lvInput, CKVIndexedSet* lvOutput) {
    KeltorPtr<CKVIndexedSetBridge> lvBridge = CKVIndexedSetBridge::Create(m_pPool, lvInput);
    EXPECT_TRUE(lvBridge && lvBridge->SetOutput(lvOutput));
    return lvBridge;
  }
  static std::map<int32_t, int32_t> Mapping(const CKVIndexedSetBridge* lvBridge) {
    return {lvBridge->GetIndexMap().begin(), lvBridge->GetIndexMap().end()};
  }
  // The output's values by index, as text.
  std::map<int32_t, std::string> OutputValues() {
    std::map<int32_t, std::string> map;
    for (int32_t i = 0; i < m_lvOutput->GetIndexUpperBoundImpl(); ++i)
      if (m_lvOutput->IsValidIndexImpl(i)) map[i] = Text(m_lvOutput->GetIndexedValueImpl(i).get());
    return map;
  }

  KeltorPtr<CKVIndexedSet> m_lvInput, m_lvOutput;
};

TEST_F(IndexedSetBridgeTest, TheOutputFollowsTheInputAtItsOwnIndices) {
  FillInputWithHoles();
  Recorder rec(m_lvOutput.get());
  KeltorPtr<CKVIndexedSetBridge> lvBridge = Bridge(m_lvInput.get(), m_lvOutput.get());
  EXPECT_EQ(Mapping(lvBridge.get()), (std::map<int32_t, int32_t>{{0, 0}, {2, 1}, {5, 2}}));
  EXPECT_EQ(rec.Take(), Lines({"added 0 10", "size 0->1", "length 0->1", "added 1 12", "size 1->2", "length 1->2",
                               "added 2 15", "size 2->3", "length 2->3"}));

  struct Step {
    const char* szName;
    std::function<void()> fnInputChange;
    Lines outputReports;
  };
  const Step steps[] = {
      {"add into the oldest free input index", [&] { EXPECT_EQ(m_lvInput->AddIndexedValueImpl(I(31).get()), 1); },
       {"added 3 31", "size 3->4", "length 3->4"}},
      {"set", [&] { m_lvInput->SetIndexedValueImpl(5, I(55).get()); }, {"set 2 15->55"}},
      {"remove", [&] { m_lvInput->RemoveIndexedValueImpl(2); }, {"removed 1 12", "size 4->3"}},
      {"reserve: nothing yet", [&] { EXPECT_EQ(m_lvInput->ReserveIndexImpl(), 3); }, {}},
      {"fill the reservation", [&] { m_lvInput->FillReservedIndexImpl(3, I(33).get()); },
       {"added 1 33", "size 3->4"}},
      {"unfill it", [&] { m_lvInput->UnfillReservedIndexImpl(3); }, {"removed 1 33", "size 4->3"}},
  };
  for (const Step& step : steps) {
    step.fnInputChange();
    EXPECT_EQ(rec.Take(), step.outputReports) << step.szName;
  }
  EXPECT_EQ(Mapping(lvBridge.get()), (std::map<int32_t, int32_t>{{0, 0}, {1, 3}, {5, 2}}));
  EXPECT_EQ(OutputValues(), (std::map<int32_t, std::string>{{0, "10"}, {2, "55"}, {3, "31"}}));
  lvBridge->ClearOutput();
}

TEST_F(IndexedSetBridgeTest, MessagesForUnmappedIndicesChangeNothing) {
  m_lvInput->AddIndexedValueImpl(I(1).get());
  KeltorPtr<CKVIndexedSetBridge> lvBridge = Bridge(m_lvInput.get(), m_lvOutput.get());
  Recorder rec(m_lvOutput.get());
  LogCapture capture;
  KeltorValuePtr lvOld = I(1), lvNew = I(2);
  CKMsg_IndexedValueSet msgSet(m_lvInput.get(), 9, lvOld.get(), lvNew.get());
  CKMsg_IndexedValueRemoved msgRemoved(m_lvInput.get(), 9, lvOld.get());
  EXPECT_FALSE(lvBridge->HandleMessageImpl(m_lvInput.get(), &msgSet));
  EXPECT_FALSE(lvBridge->HandleMessageImpl(m_lvInput.get(), &msgRemoved));
  EXPECT_TRUE(capture.Contains("When setting index 9 to 2, couldn't find output index"));
  EXPECT_TRUE(capture.Contains("When removing index 9, couldn't find output index"));
  EXPECT_FALSE(lvBridge->HandleMessageImpl(nullptr, &msgSet));
  EXPECT_TRUE(rec.LinesHeard().empty());
  EXPECT_EQ(Mapping(lvBridge.get()), (std::map<int32_t, int32_t>{{0, 0}}));
  lvBridge->ClearOutput();
}

TEST_F(IndexedSetBridgeTest, ClearOutputTakesOutOnlyItsOwnValuesAndStopsFollowing) {
  KeltorPtr<CKVIndexedSet> lvOtherInput = CKVIndexedSet::Create(m_pPool);
  m_lvInput->AddIndexedValueImpl(I(1).get());
  m_lvInput->AddIndexedValueImpl(I(2).get());
  lvOtherInput->AddIndexedValueImpl(I(7).get());
  m_lvOutput->AddIndexedValueImpl(I(99).get());  // not the bridges'
  KeltorPtr<CKVIndexedSetBridge> lvBridge = Bridge(m_lvInput.get(), m_lvOutput.get());
  KeltorPtr<CKVIndexedSetBridge> lvOther = Bridge(lvOtherInput.get(), m_lvOutput.get());
  EXPECT_EQ(OutputValues(), (std::map<int32_t, std::string>{{0, "99"}, {1, "1"}, {2, "2"}, {3, "7"}}));

  ASSERT_TRUE(lvBridge->ClearOutput());
  EXPECT_EQ(OutputValues(), (std::map<int32_t, std::string>{{0, "99"}, {3, "7"}}));
  EXPECT_TRUE(lvBridge->GetIndexMap().empty());
  EXPECT_FALSE(lvBridge->GetOutput());
  m_lvInput->AddIndexedValueImpl(I(3).get());
  lvOtherInput->AddIndexedValueImpl(I(8).get());
  std::multiset<std::string> setValues;
  for (const auto& [nIndex, strValue] : OutputValues()) setValues.insert(strValue);
  EXPECT_EQ(setValues, (std::multiset<std::string>{"99", "7", "8"}));

  // Attached again, it copies the input as it is now.
  ASSERT_TRUE(lvBridge->SetOutput(m_lvOutput.get()));
  EXPECT_EQ(m_lvOutput->GetSizeImpl(), 6);
  lvBridge->ClearOutput();
  lvOther->ClearOutput();
}

TEST_F(IndexedSetBridgeTest, RefusedSetups) {
  LogCapture capture;
  KeltorValuePtr lvPlain = I(1);
  EXPECT_FALSE(CKVIndexedSetBridge::Create(m_pPool, lvPlain.get()));
  EXPECT_TRUE(LogHas(capture, "lvInput->Implements<CKeltorIndexedSetInterface>() is false"));
  EXPECT_FALSE(CKVIndexedSetBridge::Create(m_pPool, nullptr));

  KeltorPtr<CKVIndexedSetBridge> lvBridge = Bridge(m_lvInput.get(), m_lvOutput.get());
  KeltorPtr<CKVIndexedSet> lvSecond = CKVIndexedSet::Create(m_pPool);
  capture.Clear();
  EXPECT_FALSE(lvBridge->SetOutput(lvSecond.get()));
  EXPECT_TRUE(LogHas(capture, "m_lvOutput == 0 is false in"));
  EXPECT_FALSE(lvBridge->SetOutput(lvPlain.get()));
  EXPECT_TRUE(LogHas(capture, "lvOutput->Implements<CKeltorIndexedSetInterface>() is false in"));
  m_lvInput->AddIndexedValueImpl(I(4).get());
  EXPECT_EQ(m_lvOutput->GetSizeImpl(), 1) << "the first output stays";
  EXPECT_EQ(lvSecond->GetSizeImpl(), 0);
  ASSERT_TRUE(lvBridge->ClearOutput());
  EXPECT_FALSE(lvBridge->ClearOutput());
}

TEST_F(IndexedSetBridgeTest, ADroppedBridgeStopsListening) {
  {
    KeltorPtr<CKVIndexedSetBridge> lvBridge = Bridge(m_lvInput.get(), m_lvOutput.get());
  }
  // The link went with the bridge: the input's next report must not reach freed memory.
  m_lvInput->AddIndexedValueImpl(I(1).get());
  EXPECT_FALSE(m_lvInput->HasMsgTargets());
  EXPECT_EQ(m_lvOutput->GetSizeImpl(), 0);
}

}  // namespace
}  // namespace zt::test
