// Keyed object tables over a real property: one index per set of key properties whatever their
// order, the primary index, keeping every index in step with the property, detaching, and letting
// go of a hundred thousand objects under one key.
#include "virizorave/query/CKVKeyedObjectTable.h"

#include <gtest/gtest.h>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/tests/query/KOTTestSupport.h"
#include "virizorave/values/CKVTuple.h"

namespace zt::test {
namespace {

class KeyedObjectTableTest : public KOTFixture {
 protected:
  KeltorPtr<CKVTuple> KeyList(std::initializer_list<const char*> names) {
    KeltorPtr<CKVTuple> lvList = CKVTuple::Create(Pool(), static_cast<int32_t>(names.size()));
    int32_t n = 0;
    for (const char* sz : names) lvList->SetTupleValue(n++, Key(sz));
    return lvList;
  }
};

TEST_F(KeyedObjectTableTest, OneIndexServesASetOfKeysInEitherOrderAndKeepsTheOrderItWasBuiltWith) {
  KeltorPtr<CKVKOTIndex> lvAB = Table()->GetOrCreateIndex(KeyList({"side", "rank"}).get());
  KeltorPtr<CKVKOTIndex> lvBA = Table()->GetOrCreateIndex(KeyList({"rank", "side"}).get());
  ASSERT_NE(lvAB, nullptr);
  EXPECT_EQ(lvAB, lvBA);
  EXPECT_EQ(keltor::GetSize(Table()), 1);
  EXPECT_EQ(lvAB->GetKeyPropDef(0), Key("side"));
  EXPECT_EQ(Table()->GetIndex(KeyList({"rank", "side"}).get()), lvAB);
}

TEST_F(KeyedObjectTableTest, AKeyListNamingAPropertyTwiceBuildsNothing) {
  LogCapture capture;
  EXPECT_EQ(Table()->GetOrCreateIndex(KeyList({"name", "name"}).get()), nullptr);
  EXPECT_TRUE(capture.Contains("setPropIDs.size() == nNumFound is false in " + std::string(Table()->ToSafeDebugCStr())))
      << ::testing::PrintToString(capture.Texts());
  KeltorPtr<CKVPropDef> arrTwice[] = {KeltorPtr<CKVPropDef>(Key("name")), KeltorPtr<CKVPropDef>(Key("name"))};
  EXPECT_EQ(Table()->GetOrCreateIndex(2, arrTwice), nullptr);
  EXPECT_EQ(keltor::GetSize(Table()), 0);
}

TEST_F(KeyedObjectTableTest, ASecondPrimaryIndexIsRefusedAndTheFirstStays) {
  ASSERT_TRUE(Table()->SetPrimaryIndex(KeyList({"name"}).get()));
  CKVKOTIndex* lvPrimary = Table()->GetPrimaryIndex();
  LogCapture capture;
  EXPECT_FALSE(Table()->SetPrimaryIndex(KeyList({"rank"}).get()));
  EXPECT_TRUE(capture.Contains("Already had primary index in " + std::string(Table()->ToSafeDebugCStr())));
  EXPECT_EQ(Table()->GetPrimaryIndex(), lvPrimary);
  EXPECT_EQ(UnitSet()->GetPrimaryKOTIndex(), lvPrimary);
}

TEST_F(KeyedObjectTableTest, IndicesAreBuiltFromTheWholePropertyOnlyWhenAResolveNeedsThem) {
  KeltorPtr<TThing> lvA = AddUnit("a", 1), lvB = AddUnit("b", 1);
  EXPECT_EQ(Table()->GetIndex(KeyList({"rank"}).get()), nullptr);
  EXPECT_EQ(keltor::GetSize(Table()), 0);
  KeltorPtr<CKVKOTEntry> lvEntry = Table()->Resolve(Ref({{"rank", Int(1)}}).get());
  EXPECT_EQ(Objects(lvEntry.get()), (std::vector<CKeltorValue*>{lvB.get(), lvA.get()}));
  EXPECT_NE(Table()->GetIndex(KeyList({"rank"}).get()), nullptr);
  EXPECT_EQ(Table()->Resolve(Ref({{"rank", Int(2)}}).get()), nullptr);
  KeltorPtr<CKVKOTEntry> lvEmpty = Table()->ForceResolve(Ref({{"rank", Int(2)}}).get());
  ASSERT_NE(lvEmpty, nullptr);
  EXPECT_EQ(keltor::GetSize(lvEmpty.get()), 0);
}

TEST_F(KeyedObjectTableTest, EveryIndexFollowsStoresReplacementsAndRemovalsOfTheProperty) {
  KeltorPtr<CKVKOTIndex> lvNames = Table()->GetOrCreateIndex(Key("name"));
  KeltorPtr<CKVKOTIndex> lvRanks = Table()->GetOrCreateIndex(Key("rank"));
  int32_t nIndex = -1;
  KeltorPtr<TThing> lvA = AddUnit("a", 1, "red", &nIndex);
  ASSERT_TRUE(Units()->SetIndexedValue(nIndex, NewUnit("b", 2).get()));
  EXPECT_EQ(lvNames->Resolve(Ref({{"name", Str("a")}}).get()), nullptr);
  EXPECT_EQ(keltor::GetSize(lvNames->Resolve(Ref({{"name", Str("b")}}).get()).get()), 1);
  EXPECT_EQ(lvRanks->Resolve(Ref({{"rank", Int(1)}}).get()), nullptr);
  // The object that left is no longer followed.
  SetKey(lvA.get(), "rank", Int(2).get());
  EXPECT_EQ(keltor::GetSize(lvRanks->Resolve(Ref({{"rank", Int(2)}}).get()).get()), 1);
  ASSERT_TRUE(Units()->RemoveIndexedValue(nIndex));
  EXPECT_EQ(keltor::GetSize(lvNames.get()), 0);
  EXPECT_EQ(keltor::GetSize(lvRanks.get()), 0);
}

TEST_F(KeyedObjectTableTest, RefusedObjectsAndATableWithoutIndices) {
  KeltorPtr<TThing> lvA = NewUnit("a");
  EXPECT_TRUE(Table()->AddObject(0, lvA.get()));
  LogCapture capture;
  EXPECT_FALSE(Table()->AddObject(-1, lvA.get()));
  EXPECT_FALSE(Table()->AddObject(0, nullptr));
  EXPECT_EQ(capture.Texts().size(), 2u);
}

TEST_F(KeyedObjectTableTest, DetachingEmptiesTheIndicesAndCutsTheTableFromTheProperty) {
  AddUnit("a", 1);
  KeltorPtr<CKVKOTIndex> lvNames = Table()->GetOrCreateIndex(Key("name"));
  KeltorPtr<CKVKeyedObjectTable> lvTable(Table());
  KeltorPtr<CKVKOTEntry> lvEntry = lvNames->Resolve(Ref({{"name", Str("a")}}).get());
  ASSERT_TRUE(lvTable->DetachFromProperty());
  EXPECT_EQ(keltor::GetSize(lvTable.get()), 0);
  EXPECT_EQ(keltor::GetSize(lvNames.get()), 0);
  EXPECT_EQ(keltor::GetSize(lvEntry.get()), 0);
  EXPECT_EQ(lvNames->GetIndexedSetForProperty(), nullptr);
  EXPECT_EQ(lvEntry->GetIndexedSetForProperty(), nullptr);
  LogCapture capture;
  EXPECT_EQ(lvTable->GetOrCreateIndex(Key("rank")), nullptr);
  EXPECT_TRUE(capture.Contains("m_lvIndexedSetForProperty is NULL in " + std::string(lvTable->ToSafeDebugCStr())));
  EXPECT_TRUE(lvTable->AddObject(0, NewUnit("b").get()));
}

TEST_F(KeyedObjectTableTest, ATableAndItsEntriesOutliveTheirPropertyWithoutReachingIt) {
  AddUnit("a", 1);
  KeltorPtr<CKVKeyedObjectTable> lvTable(Table());
  KeltorPtr<CKVKOTEntry> lvEntry = lvTable->Resolve(Ref({{"name", Str("a")}}).get());
  m_lvArmy = nullptr;  // the owner, its slot and its set go
  EXPECT_EQ(lvTable->GetIndexedSetForProperty(), nullptr);
  EXPECT_EQ(lvEntry->GetIndexedSetForProperty(), nullptr);
  EXPECT_EQ(CZTString(lvEntry->ToDebugString()), CZTString("[KOTEntry for property (null) with 0 values]"));
}

TEST_F(KeyedObjectTableTest, AHundredThousandObjectsUnderOneKeyComeAndGoWithoutRecursion) {
  KeltorPtr<CKVKOTIndex> lvSides = Table()->GetOrCreateIndex(Key("side"));
  for (int32_t n = 0; n < 100000; ++n) ASSERT_GE(Units()->AddIndexedValue(NewUnit("x").get()), 0);
  EXPECT_EQ(keltor::GetSize(lvSides->Resolve(Ref({{"side", Str("red")}}).get()).get()), 100000);
  m_lvArmy = nullptr;
  EXPECT_EQ(keltor::GetSize(lvSides.get()), 0);
}

TEST_F(KeyedObjectTableTest, APropertyNotRestrictedToAnObjectDefinitionGetsNoTable) {
  LogCapture capture;
  EXPECT_EQ(CKVKeyedObjectTable::Create(
                Pool(), KeltorCast<CKVIndexedSetForProperty>(m_lvArmy->GetProperty(Name("nums").get())->GetValue())),
            nullptr);
  EXPECT_TRUE(capture.Contains("lvKeyedObjectDef is NULL")) << ::testing::PrintToString(capture.Texts());
}

}  // namespace
}  // namespace zt::test
