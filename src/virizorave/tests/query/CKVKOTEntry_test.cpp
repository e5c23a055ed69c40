// Entries of keyed object tables: the chain of records (newest first), taking out by index, the
// reports to an entry's listeners, the two walks, and releasing a very long chain.
#include "virizorave/query/CKVKOTEntry.h"

#include <gtest/gtest.h>

#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorKOTIndexInterface.h"
#include "virizorave/tests/query/KOTTestSupport.h"

namespace zt::test {
namespace {

class KOTEntryTest : public KOTFixture {
 protected:
  KeltorPtr<CKVKOTEntry> NewEntry() { return CKVKOTEntry::Create(Pool(), UnitSet()); }
  // What a walk gives until its end: record indices for the record walk, object IDs for the other.
  static std::vector<std::string> Walk(CKeltorValue* lvIter) {
    std::vector<std::string> vec;
    for (int nGuard = 0; nGuard < 100; ++nGuard) {
      KeltorValuePtr lvNext = keltor::GetNext(lvIter);
      if (!lvNext || lvNext->IsEndOfIter()) break;
      if (auto* lvData = KeltorCast<CKVKOTEntryData>(lvNext.get()))
        vec.push_back("record " + std::to_string(lvData->GetIndex()));
      else
        vec.push_back(ObjText(lvNext.get()));
    }
    return vec;
  }
};

TEST_F(KOTEntryTest, ObjectsChainNewestFirstAndTakingOneOutReportsItsIndexAndTheObjectNamed) {
  KeltorPtr<CKVKOTEntry> lvEntry = NewEntry();
  KeltorPtr<TThing> lvA = NewUnit("a"), lvB = NewUnit("b"), lvC = NewUnit("c");
  KeltorPtr<TRecorder> lvListener = Listener("entry");
  lvEntry->StartSendingMessagesTo(lvListener.get());
  ASSERT_TRUE(keltor::AddObjectToKOTIndex(lvEntry.get(), 4, lvA.get()));
  ASSERT_TRUE(keltor::AddObjectToKOTIndex(lvEntry.get(), 7, lvB.get()));
  ASSERT_TRUE(keltor::AddObjectToKOTIndex(lvEntry.get(), 9, lvC.get()));
  EXPECT_EQ(lvEntry->GetFirstObject(), lvC.get());
  EXPECT_EQ(lvEntry->GetFirstIndex(), 9);
  EXPECT_EQ(Walk(lvEntry->GetIteratorImpl().get()), (std::vector<std::string>{"record 9", "record 7", "record 4"}));
  m_journal.clear();

  // The removal matches the index only; the report names the object as the caller passed it.
  ASSERT_TRUE(keltor::RemoveObjectFromKOTIndex(lvEntry.get(), 7, lvA.get()));
  EXPECT_EQ(m_journal, (std::vector<std::string>{"entry: object removed 7 " + ObjText(lvA.get())}));
  EXPECT_EQ(Objects(lvEntry.get()), (std::vector<CKeltorValue*>{lvC.get(), lvA.get()}));
  EXPECT_EQ(keltor::GetSize(lvEntry.get()), 2);

  m_journal.clear();
  EXPECT_FALSE(keltor::RemoveObjectFromKOTIndex(lvEntry.get(), 7, lvB.get()));
  EXPECT_TRUE(m_journal.empty());
  EXPECT_EQ(keltor::GetSize(lvEntry.get()), 2);
}

TEST_F(KOTEntryTest, TheSameObjectTwiceIsTwoRecordsAndOneRemovalTakesOneOut) {
  KeltorPtr<CKVKOTEntry> lvEntry = NewEntry();
  KeltorPtr<TThing> lvA = NewUnit("a");
  ASSERT_TRUE(keltor::AddObjectToKOTIndex(lvEntry.get(), 1, lvA.get()));
  ASSERT_TRUE(keltor::AddObjectToKOTIndex(lvEntry.get(), 1, lvA.get()));
  EXPECT_EQ(keltor::GetSize(lvEntry.get()), 2);
  EXPECT_EQ(keltor::GetCount(lvEntry.get(), lvA.get()), 2);
  ASSERT_TRUE(keltor::RemoveObjectFromKOTIndex(lvEntry.get(), 1, lvA.get()));
  EXPECT_EQ(keltor::GetCount(lvEntry.get(), lvA.get()), 1);
}

TEST_F(KOTEntryTest, AnEmptyEntryHasNoFirstObjectAndBothWalksEndAtOnce) {
  KeltorPtr<CKVKOTEntry> lvEntry = NewEntry();
  EXPECT_EQ(keltor::GetSize(lvEntry.get()), 0);
  EXPECT_EQ(lvEntry->GetFirstObject(), nullptr);
  EXPECT_EQ(lvEntry->GetFirstIndex(), -1);
  for (KeltorValuePtr lvIter : {lvEntry->GetIteratorImpl(), lvEntry->IterObjects()}) {
    EXPECT_TRUE(keltor::GetNext(lvIter.get())->IsEndOfIter());
    EXPECT_TRUE(keltor::GetNext(lvIter.get())->IsEndOfIter());
  }
}

TEST_F(KOTEntryTest, AWalkGivesWhatTheEntryHeldWhenItStartedAndObjectsInRecordOrder) {
  KeltorPtr<CKVKOTEntry> lvEntry = NewEntry();
  KeltorPtr<TThing> lvA = NewUnit("a"), lvB = NewUnit("b");
  keltor::AddObjectToKOTIndex(lvEntry.get(), 0, lvA.get());
  keltor::AddObjectToKOTIndex(lvEntry.get(), 1, lvB.get());
  KeltorValuePtr lvObjects = lvEntry->IterObjects();
  // Filed after the walk began: not seen. Taken out while the walk holds it: still given.
  keltor::AddObjectToKOTIndex(lvEntry.get(), 2, NewUnit("c").get());
  keltor::RemoveObjectFromKOTIndex(lvEntry.get(), 1, lvB.get());
  EXPECT_EQ(Walk(lvObjects.get()), (std::vector<std::string>{ObjText(lvB.get()), ObjText(lvA.get())}));
}

TEST_F(KOTEntryTest, RefusalsChangeNothing) {
  KeltorPtr<CKVKOTEntry> lvEntry = NewEntry();
  KeltorPtr<TThing> lvA = NewUnit("a");
  keltor::AddObjectToKOTIndex(lvEntry.get(), 3, lvA.get());
  LogCapture capture;
  EXPECT_FALSE(keltor::AddObjectToKOTIndex(lvEntry.get(), -1, lvA.get()));
  EXPECT_FALSE(keltor::AddObjectToKOTIndex(lvEntry.get(), 2, nullptr));
  EXPECT_FALSE(keltor::Clear(lvEntry.get()));
  EXPECT_EQ(CKVKOTEntryData::Create(Pool(), -1, lvA.get(), nullptr), nullptr);
  EXPECT_EQ(CKVKOTEntryData::Create(Pool(), 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(keltor::GetSize(lvEntry.get()), 1);
  EXPECT_TRUE(capture.Contains("nIndex >= 0 is false in " + std::string(lvEntry->ToSafeDebugCStr())));
  EXPECT_TRUE(capture.Contains("Not implemented for " + std::string(lvEntry->ToSafeDebugCStr())));
  EXPECT_TRUE(capture.Contains("Handed in NULL lvObject")) << ::testing::PrintToString(capture.Texts());
}

TEST_F(KOTEntryTest, AChainOfAHundredThousandRecordsIsReleasedWithoutRecursingThroughIt) {
  KeltorPtr<CKVKOTEntry> lvEntry = NewEntry();
  KeltorPtr<TThing> lvA = NewUnit("a");
  for (int32_t n = 0; n < 100000; ++n) ASSERT_TRUE(lvEntry->AddObjectToKOTIndexImpl(n, lvA.get()));
  // A record held from outside keeps the part of the chain behind it.
  KeltorPtr<CKVKOTEntryData> lvMiddle;
  CKVKOTEntryData* lvData = lvEntry->GetFirstData();
  for (int n = 0; n < 50000; ++n) lvData = lvData->PeekNextData();
  lvMiddle = lvData;
  lvEntry = nullptr;
  ASSERT_EQ(lvMiddle->GetIndex(), 49999);
  int32_t nBehind = 0;
  for (CKVKOTEntryData* lv = lvMiddle.get(); lv; lv = lv->PeekNextData()) ++nBehind;
  EXPECT_EQ(nBehind, 50000);
  lvMiddle = nullptr;
}

}  // namespace
}  // namespace zt::test
