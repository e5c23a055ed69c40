// Keyed look-ups in a property's set: the script methods "filter" and "find", the indices the
// property's definition declares, and removal by entry reference.
#include <gtest/gtest.h>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/objects/CKOTEntryRef.h"
#include "virizorave/tests/query/KOTTestSupport.h"
#include "virizorave/values/CKVTuple.h"

namespace zt::test {
namespace {

class IndexedSetKeyedLookupTest : public KOTFixture {
 protected:
  KeltorPtr<CKVMap> NameToValue(std::initializer_list<std::pair<const char*, KeltorValuePtr>> pairs) {
    KeltorPtr<CKVMap> lvMap = CKVMap::Create(Pool());
    for (const auto& [szName, lvValue] : pairs) lvMap->SetKeyedItemImpl(Str(szName).get(), lvValue.get());
    return lvMap;
  }
  CKeltorArray Args(std::initializer_list<CKeltorValue*> values) { return CKeltorArray(Pool(), values); }
  static std::string ErrorText(const KeltorValuePtr& lvResult) {
    auto* lvError = KeltorCast<CKVError>(lvResult.get());
    return lvError ? lvError->GetMessage()->GetChars() : "<no error>";
  }
};

TEST_F(IndexedSetKeyedLookupTest, FilterGivesEveryObjectOfTheKeyAndFindTheNewest) {
  KeltorPtr<TThing> lvA = AddUnit("a", 1), lvB = AddUnit("b", 1);
  AddUnit("c", 2);
  KeltorPtr<CKVMap> lvRankOne = NameToValue({{"rank", Str("1")}});  // converted to the key's type
  KeltorValuePtr lvList = UnitSet()->BuiltinMethod_filter(Args({lvRankOne.get()}));
  auto* lvFiltered = KeltorCast<CKVIndexedList>(lvList.get());
  ASSERT_NE(lvFiltered, nullptr);
  ASSERT_EQ(keltor::GetSize(lvFiltered), 2);
  EXPECT_EQ(lvFiltered->GetIndexedValueImpl(0).get(), lvB.get());
  EXPECT_EQ(lvFiltered->GetIndexedValueImpl(1).get(), lvA.get());
  EXPECT_EQ(UnitSet()->BuiltinMethod_find(Args({lvRankOne.get()})).get(), lvB.get());

  KeltorPtr<CKVMap> lvNobody = NameToValue({{"rank", Int(9)}, {"side", Str("red")}});
  EXPECT_EQ(keltor::GetSize(UnitSet()->BuiltinMethod_filter(Args({lvNobody.get()})).get()), 0);
  EXPECT_TRUE(UnitSet()->BuiltinMethod_find(Args({lvNobody.get()}))->IsNull());
}

TEST_F(IndexedSetKeyedLookupTest, BadArgumentsGiveErrorValuesThatAreAlsoLogged) {
  KeltorPtr<CKVMap> lvEmpty = NameToValue({});
  KeltorPtr<CKVMap> lvUnknown = NameToValue({{"colour", Str("red")}});
  KeltorPtr<CKVInt> lvNumber = Int(3);
  struct Case {
    const char* szLabel;
    CKeltorArray args;
    std::string strError;
  };
  const Case arrCases[] = {
      {"no argument", Args({}), "Takes a single argument."},
      {"a number", Args({lvNumber.get()}),
       "Argument " + std::string(lvNumber->ToSafeDebugCStr()) + " does not implement the map interface."},
      {"an empty map", Args({lvEmpty.get()}),
       "Argument " + std::string(lvEmpty->ToSafeDebugCStr()) + " has no key-value pairs to filter by."},
      {"an unknown key", Args({lvUnknown.get()}),
       std::string(m_lvUnitDef->ToSafeDebugCStr()) + " does not have a property named colour"},
  };
  for (const Case& c : arrCases) {
    for (bool bFilter : {true, false}) {
      LogCapture capture;
      KeltorValuePtr lvResult =
          bFilter ? UnitSet()->BuiltinMethod_filter(c.args) : UnitSet()->BuiltinMethod_find(c.args);
      EXPECT_EQ(ErrorText(lvResult), c.strError) << c.szLabel;
      EXPECT_TRUE(capture.Contains("ERROR IN " + std::string(UnitSet()->ToSafeDebugCStr()) +
                                   " (lvEntryResult): " + lvResult->ToSafeDebugCStr()))
          << c.szLabel << ::testing::PrintToString(capture.Texts());
    }
  }
  auto* lvNums = KeltorCast<CKVIndexedSetForProperty>(m_lvArmy->GetProperty(Name("nums").get())->GetValue());
  KeltorPtr<CKVMap> lvRank = NameToValue({{"rank", Int(1)}});
  EXPECT_EQ(ErrorText(lvNums->BuiltinMethod_filter(Args({lvRank.get()}))),
            "Can only be called on properties storing objects.");
}

TEST_F(IndexedSetKeyedLookupTest, APropertyWithoutIndexDefinitionsGetsNoTableAndADeclaredOneIsBuiltFilled) {
  EXPECT_TRUE(UnitSet()->AddKOTIndicesFromPropDef());
  EXPECT_EQ(UnitSet()->GetKeyedObjectTable(), nullptr);

  KeltorPtr<TThing> lvA = AddUnit("a", 1);
  CKVPropDef* lvUnitsDef = Units()->GetPropDef();
  KeltorPtr<CKVTuple> lvKeys = CKVTuple::Create(Pool(), 1);
  lvKeys->SetTupleValue(0, Key("name"));
  ASSERT_TRUE(lvUnitsDef->AddKOTIndexDef(lvKeys.get()));
  ASSERT_TRUE(Units()->AddKOTIndicesFromPropDef());
  CKVKOTIndex* lvPrimary = Units()->GetPrimaryKOTIndex();
  ASSERT_NE(lvPrimary, nullptr);
  EXPECT_EQ(lvPrimary->Resolve(Ref({{"name", Str("a")}}).get())->GetFirstObject(), lvA.get());
}

TEST_F(IndexedSetKeyedLookupTest, RemovingByEntryReferenceTakesOutTheEntrysNewestObject) {
  AddUnit("a", 1);
  KeltorPtr<TThing> lvB = AddUnit("b", 1);
  ASSERT_TRUE(UnitSet()->RemoveKeyedObject(Ref({{"rank", Int(1)}}).get()));
  EXPECT_EQ(keltor::GetSize(UnitSet()), 1);
  EXPECT_FALSE(lvB->HasParent());

  CKOTEntryRefOneKey ref;
  ASSERT_TRUE(ref.SetKeyValue(0, Key("rank"), Int(7).get()));
  LogCapture capture;
  EXPECT_FALSE(UnitSet()->RemoveKeyedObject(ref));
  EXPECT_TRUE(capture.Contains("lvEntry is NULL in " + std::string(UnitSet()->ToSafeDebugCStr())));
  EXPECT_EQ(keltor::GetSize(UnitSet()), 1);
}

}  // namespace
}  // namespace zt::test
