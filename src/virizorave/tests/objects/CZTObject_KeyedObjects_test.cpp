// Keyed objects of an object's slots: look-ups by key and class, entries to walk, fresh key
// values, and removing every object of a key.
#include <gtest/gtest.h>

#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/objects/CKOTEntryRef.h"
#include "virizorave/tests/query/KOTTestSupport.h"

namespace zt::test {
namespace {

class ZTObjectKeyedObjectsTest : public KOTFixture {};

TEST_F(ZTObjectKeyedObjectsTest, NewKeyValuesStartAtOneAndSkipKeysInUse) {
  AddUnit("a", 0, "001");
  AddUnit("b", 0, "002");
  EXPECT_STREQ(m_lvArmy->CreateNewKeyValue(Units(), Key("name"))->GetChars(), "001");
  // A fresh index over keys that objects already use.
  EXPECT_STREQ(m_lvArmy->CreateNewKeyValue(Units(), Key("side"))->GetChars(), "003");
  EXPECT_STREQ(m_lvArmy->CreateNewKeyValue(Units(), Key("side"))->GetChars(), "004");
  LogCapture capture;
  EXPECT_EQ(m_lvArmy->CreateNewKeyValue(Units(), Key("rank")), nullptr);
  EXPECT_EQ(capture.Count("Tried to create a new value for property " + std::string(Key("rank")->ToSafeDebugCStr()) +
                          ".  Can only create new values for string properties."),
            1u);
}

TEST_F(ZTObjectKeyedObjectsTest, LookUpsFindTheNewestObjectOfAKeyAndIteratingAMissingKeyLeavesAnEntry) {
  AddUnit("a", 1);
  KeltorPtr<TThing> lvB = AddUnit("b", 1);
  EXPECT_EQ(m_lvArmy->GetPropKeyedObject(Units(), Ref({{"rank", Int(1)}}).get()), lvB.get());
  CKOTEntryRefOneKey ref;
  ref.SetKeyValue(0, Key("name"), Str("zzz").get());
  LogCapture capture;
  EXPECT_EQ(m_lvArmy->GetPropKeyedObject(Units(), ref), nullptr);
  EXPECT_TRUE(capture.Texts().empty());

  KeltorPtr<CKVIterKOTEntryObjects> lvIter = m_lvArmy->GetPropKeyedObjectIter(Units(), ref);
  ASSERT_NE(lvIter, nullptr);
  EXPECT_TRUE(keltor::GetNext(lvIter.get())->IsEndOfIter());
  CKVKOTEntry* lvWatched = m_lvArmy->GetPropKeyedObjectDispatch(Units(), ref);
  ASSERT_NE(lvWatched, nullptr);
  KeltorPtr<TThing> lvLater = AddUnit("zzz");
  EXPECT_EQ(lvWatched->GetFirstObject(), lvLater.get());
}

TEST_F(ZTObjectKeyedObjectsTest, RemovingAKeyTakesOutEveryObjectCarryingIt) {
  for (const char* sz : {"a", "b", "c"}) AddUnit(sz, 4);
  KeltorPtr<TThing> lvOther = AddUnit("d", 5);
  EXPECT_TRUE(m_lvArmy->RemovePropKeyedObjects(Units(), Ref({{"rank", Int(4)}}).get()));
  EXPECT_EQ(Units()->GetSize(), 1);
  EXPECT_TRUE(m_lvArmy->RemovePropKeyedObjects(Units(), Ref({{"rank", Int(4)}}).get()));
  EXPECT_EQ(Units()->GetSize(), 1);
  EXPECT_TRUE(lvOther->HasParent());
}

TEST_F(ZTObjectKeyedObjectsTest, SlotsThatHoldNoObjectsHaveNoTable) {
  PropData* pNums = m_lvArmy->GetProperty(Name("nums").get());
  LogCapture capture;
  EXPECT_EQ(m_lvArmy->GetPropKeyedObjectTable(pNums), nullptr);
  CZTString strSlot;
  EXPECT_TRUE(capture.Contains("Property " + std::string(PropData::GetDebugString(pNums, strSlot).c_str()) +
                               " was not of type \"Object\" in " + std::to_string(m_lvArmy->GetObjectID()) + " Army"))
      << ::testing::PrintToString(capture.Texts());
  EXPECT_EQ(m_lvArmy->GetPropKeyedObject(pNums, Ref({{"rank", Int(1)}}).get()), nullptr);
  EXPECT_FALSE(m_lvArmy->RemovePropKeyedObjects(pNums, Ref({{"rank", Int(1)}}).get()));
}

}  // namespace
}  // namespace zt::test
