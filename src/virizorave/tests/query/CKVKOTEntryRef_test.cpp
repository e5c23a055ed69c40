// Entry references: keys of the reference's definition and its ancestors, converted key values,
// walks in property-ID order, and walks that fail once the reference gains or loses a key.
#include "virizorave/query/CKVKOTEntryRef.h"

#include <gtest/gtest.h>

#include <functional>

#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIterableInterface.h"
#include "virizorave/core/CKeltorIteratorInterface.h"
#include "virizorave/core/CKeltorMapInterface.h"
#include "virizorave/tests/query/KOTTestSupport.h"
#include "virizorave/values/CKVTuple.h"

namespace zt::test {
namespace {

class KOTEntryRefValueTest : public KOTFixture {};

TEST_F(KOTEntryRefValueTest, KeysComeOutInPropertyIDOrderAndValuesConvertedToTheKeyType) {
  KeltorPtr<CKVKOTEntryRef> lvRef = CKVKOTEntryRef::Create(Pool(), m_lvUnitDef);
  ASSERT_TRUE(lvRef->SetKeyValue(Key("side"), Str("red").get()));
  ASSERT_TRUE(lvRef->SetKeyValue(Key("rank"), Str("7").get()));
  ASSERT_TRUE(lvRef->SetKeyValue(Key("rank"), Str("8").get()));
  EXPECT_EQ(keltor::GetSize(lvRef.get()), 2);
  KeltorValuePtr lvRank = keltor::GetKeyedItem(lvRef.get(), Key("rank"));
  ASSERT_NE(KeltorCast<CKVInt>(lvRank.get()), nullptr);
  EXPECT_EQ(KeltorCast<CKVInt>(lvRank.get())->GetValue(), 8);
  KeltorValuePtr lvKeys = keltor::GetIterator(lvRef.get());
  EXPECT_EQ(keltor::GetNext(lvKeys.get()).get(), Key("rank"));
  EXPECT_EQ(keltor::GetNext(lvKeys.get()).get(), Key("side"));
  EXPECT_TRUE(keltor::GetNext(lvKeys.get())->IsEndOfIter());
  EXPECT_TRUE(lvRef->ContainsValueOfTypeImpl(Pool()->GetRegisteredType<CKVPropDef>()));
  EXPECT_FALSE(lvRef->ContainsValueOfTypeImpl(Pool()->GetRegisteredType<CKVInt>()));
}

TEST_F(KOTEntryRefValueTest, APropertyOfAnUnrelatedDefinitionIsNoKey) {
  CKVObjectDef* lvOtherDef = Def("Other", {{"name", "String"}});
  CKVPropDef* lvForeign = lvOtherDef->GetPropDef(Name("name").get());
  KeltorPtr<CKVKOTEntryRef> lvRef = CKVKOTEntryRef::Create(Pool(), m_lvUnitDef);
  LogCapture capture;
  EXPECT_EQ(lvRef->GetPropertyID(lvForeign), -1);
  EXPECT_FALSE(keltor::HasKeyedItem(lvRef.get(), lvForeign));
  EXPECT_TRUE(capture.Texts().empty());
  EXPECT_FALSE(keltor::SetKeyedItem(lvRef.get(), lvForeign, Str("x").get()));
  EXPECT_FALSE(keltor::RemoveKeyedItem(lvRef.get(), Key("name")));
  const std::string strRef = lvRef->ToSafeDebugCStr();
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"nPropID >= 0 is false in " + strRef,
                                                       "itValue != m_mapValues.end() is false in " + strRef}));
}

TEST_F(KOTEntryRefValueTest, AWalkFailsOnceAKeyIsAddedOrSwappedButNotWhenAValueIsReplaced) {
  KeltorPtr<CKVKOTEntryRef> lvRef = Ref({{"name", Str("a")}, {"rank", Int(1)}});
  KeltorValuePtr lvValues = lvRef->IterKeyedValues();
  ASSERT_NE(keltor::GetNext(lvValues.get()), nullptr);
  ASSERT_TRUE(lvRef->SetKeyValue(Key("name"), Str("b").get()));
  EXPECT_EQ(KeltorCast<CKVInt>(keltor::GetNext(lvValues.get()).get())->GetValue(), 1);

  struct Case {
    const char* szLabel;
    std::function<void(CKVKOTEntryRef*)> fnChange;
  };
  const Case arrCases[] = {{"a key added", [&](CKVKOTEntryRef* lv) { lv->SetKeyValue(Key("side"), Str("red").get()); }},
                           // Same size afterwards: only the modification count tells.
                           {"a key swapped for another", [&](CKVKOTEntryRef* lv) {
                              keltor::RemoveKeyedItem(lv, Key("name"));
                              lv->SetKeyValue(Key("side"), Str("red").get());
                            }}};
  for (const Case& c : arrCases) {
    KeltorPtr<CKVKOTEntryRef> lvWalked = Ref({{"name", Str("a")}, {"rank", Int(1)}});
    KeltorValuePtr lvItems = lvWalked->IterKeyedItems();
    ASSERT_NE(keltor::GetNext(lvItems.get()), nullptr) << c.szLabel;
    c.fnChange(lvWalked.get());
    LogCapture capture;
    EXPECT_EQ(keltor::GetNext(lvItems.get()), nullptr) << c.szLabel;
    EXPECT_TRUE(capture.Contains("KOTEntryRef " + std::string(lvWalked->ToSafeDebugCStr()) +
                                 " changed size during iteration of " + lvItems->ToSafeDebugCStr()))
        << c.szLabel << ::testing::PrintToString(capture.Texts());
  }
}

TEST_F(KOTEntryRefValueTest, AnItemsWalkReusesItsTupleWhileCallersDropIt) {
  KeltorPtr<CKVKOTEntryRef> lvRef = Ref({{"name", Str("a")}, {"rank", Int(1)}});
  KeltorValuePtr lvItems = lvRef->IterKeyedItems();
  CKeltorValue* lvFirst = keltor::GetNext(lvItems.get()).get();
  KeltorValuePtr lvSecond = keltor::GetNext(lvItems.get());
  EXPECT_EQ(lvSecond.get(), lvFirst);
  EXPECT_EQ(KeltorCast<CKVTuple>(lvSecond.get())->GetIndexedValueImpl(0).get(), Key("rank"));
  EXPECT_TRUE(keltor::GetNext(lvItems.get())->IsEndOfIter());
}

}  // namespace
}  // namespace zt::test
