// Indices of keyed object tables over a real property: filing under key values, the order of the
// reports when entries come and go, following key changes, look-ups and fresh key values.
#include "virizorave/query/CKVKOTIndex.h"

#include <gtest/gtest.h>

#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorKOTIndexInterface.h"
#include "virizorave/tests/query/KOTTestSupport.h"

namespace zt::test {
namespace {

class KOTIndexTest : public KOTFixture {
 protected:
  CKVKOTIndex* NameIndex() {
    KeltorPtr<CKVKOTIndex> lvIndex = Table()->GetOrCreateIndex(Key("name"));
    return lvIndex.get();
  }
};

TEST_F(KOTIndexTest, TheFirstObjectOfAKeyAnnouncesItsEntryWhileEmptyAndThenTheEntryReportsTheObject) {
  CKVKOTIndex* lvIndex = NameIndex();
  lvIndex->StartSendingMessagesTo(Listener("index").get());
  int32_t nFirst = -1, nSecond = -1;
  KeltorPtr<TThing> lvA = AddUnit("alpha", 1, "red", &nFirst);
  EXPECT_EQ(m_journal,
            (std::vector<std::string>{"index: key added alpha", "index: entry added, size 0",
                                      "index: object added " + std::to_string(nFirst) + " " + ObjText(lvA.get())}));
  m_journal.clear();
  KeltorPtr<TThing> lvB = AddUnit("alpha", 2, "red", &nSecond);
  // Only the entry speaks for a second object of the same key.
  EXPECT_EQ(m_journal,
            (std::vector<std::string>{"index: object added " + std::to_string(nSecond) + " " + ObjText(lvB.get())}));
  EXPECT_EQ(Objects(lvIndex->Resolve(Ref({{"name", Str("alpha")}}).get()).get()),
            (std::vector<CKeltorValue*>{lvB.get(), lvA.get()}));
}

TEST_F(KOTIndexTest, AKeyChangeThatEmptiesAnEntryAnnouncesTheNewEntryBeforeTheOldOneIsDropped) {
  CKVKOTIndex* lvIndex = NameIndex();
  int32_t nIndex = -1;
  KeltorPtr<TThing> lvA = AddUnit("alpha", 1, "red", &nIndex);
  lvIndex->StartSendingMessagesTo(Listener("index").get());
  // The entry of "alpha" was announced before the listener came: it follows that one by hand.
  KeltorPtr<CKVKOTEntry> lvOld = lvIndex->Resolve(Ref({{"name", Str("alpha")}}).get());
  lvOld->StartSendingMessagesTo(Listener("old entry", false).get());
  m_journal.clear();
  SetKey(lvA.get(), "name", Str("beta").get());
  const std::string strObject = std::to_string(nIndex) + " " + ObjText(lvA.get());
  EXPECT_EQ(m_journal,
            (std::vector<std::string>{"index: key added beta", "index: entry added, size 0",       // the new entry B
                                      "old entry: object removed " + strObject,                    // out of A
                                      "index: key removed alpha", "index: entry removed, size 0",  // A dropped
                                      "index: object added " + strObject}));                       // into B
  EXPECT_EQ(lvIndex->Resolve(Ref({{"name", Str("alpha")}}).get()), nullptr);
  EXPECT_EQ(lvIndex->Resolve(Ref({{"name", Str("beta")}}).get())->GetFirstObject(), lvA.get());
  // The object stays followed under its new key, and leaves with the property.
  SetKey(lvA.get(), "name", Str("gamma").get());
  EXPECT_EQ(lvIndex->Resolve(Ref({{"name", Str("gamma")}}).get())->GetFirstObject(), lvA.get());
  ASSERT_TRUE(Units()->RemoveIndexedValue(nIndex));
  EXPECT_EQ(keltor::GetSize(lvIndex), 0);
  SetKey(lvA.get(), "name", Str("delta").get());
  EXPECT_EQ(keltor::GetSize(lvIndex), 0);
}

TEST_F(KOTIndexTest, ATwoKeyIndexAnnouncesAnEntryFromTheInnerLevelOutAndMovesObjectsOnEitherKey) {
  KeltorPtr<CKVPropDef> arrKeys[] = {KeltorPtr<CKVPropDef>(Key("side")), KeltorPtr<CKVPropDef>(Key("rank"))};
  KeltorPtr<CKVKOTIndex> lvIndex = Table()->GetOrCreateIndex(2, arrKeys);
  ASSERT_NE(lvIndex, nullptr);
  KeltorPtr<TThing> lvA = AddUnit("a", 1, "red");
  lvIndex->StartSendingMessagesTo(Listener("top", false).get());
  auto* lvRed = KeltorCast<CKVKOTIndex>(lvIndex->GetKeyedItemImpl(Str("red").get()).get());
  ASSERT_NE(lvRed, nullptr);
  EXPECT_EQ(lvRed->GetParentIndex(), lvIndex.get());
  lvRed->StartSendingMessagesTo(Listener("red", false).get());
  m_journal.clear();
  AddUnit("b", 2, "red");
  EXPECT_EQ(m_journal,
            (std::vector<std::string>{"red: key added 2", "red: entry added, size 0", "top: entry added, size 0"}));
  // A change of the inner key moves the object inside its sub-index; of the outer, between them.
  SetKey(lvA.get(), "rank", Int(5).get());
  KeltorValuePtr arrRedFive[] = {Str("red"), Int(5)};
  EXPECT_EQ(lvIndex->Resolve(2, arrKeys, arrRedFive)->GetFirstObject(), lvA.get());
  SetKey(lvA.get(), "side", Str("blue").get());
  KeltorValuePtr arrBlueFive[] = {Str("blue"), Int(5)};
  EXPECT_EQ(lvIndex->Resolve(2, arrKeys, arrRedFive), nullptr);
  EXPECT_EQ(lvIndex->Resolve(2, arrKeys, arrBlueFive)->GetFirstObject(), lvA.get());
  SetKey(lvA.get(), "rank", Int(6).get());
  KeltorValuePtr arrBlueSix[] = {Str("blue"), Int(6)};
  EXPECT_EQ(lvIndex->Resolve(2, arrKeys, arrBlueSix)->GetFirstObject(), lvA.get());
}

TEST_F(KOTIndexTest, LookUpsTakeKeysInAnyOrderAndGiveNullQuietlyWhenAKeyOrTheObjectsAreMissing) {
  KeltorPtr<CKVPropDef> arrKeys[] = {KeltorPtr<CKVPropDef>(Key("side")), KeltorPtr<CKVPropDef>(Key("rank"))};
  KeltorPtr<CKVKOTIndex> lvIndex = Table()->GetOrCreateIndex(2, arrKeys);
  KeltorPtr<TThing> lvA = AddUnit("a", 3, "red");
  KeltorPtr<CKVPropDef> arrOther[] = {KeltorPtr<CKVPropDef>(Key("name")), KeltorPtr<CKVPropDef>(Key("rank")),
                                      KeltorPtr<CKVPropDef>(Key("side"))};
  KeltorValuePtr arrValues[] = {Str("zzz"), Int(3), Str("red")};
  LogCapture capture;
  EXPECT_EQ(lvIndex->Resolve(3, arrOther, arrValues)->GetFirstObject(), lvA.get());
  EXPECT_EQ(lvIndex->Resolve(2, arrOther, arrValues), nullptr);  // "side" missing
  KeltorValuePtr arrNobody[] = {Str("zzz"), Int(4), Str("red")};
  EXPECT_EQ(lvIndex->Resolve(3, arrOther, arrNobody), nullptr);
  EXPECT_EQ(lvIndex->Resolve(Ref({{"side", Str("red")}}).get()), nullptr);
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());

  // Forcing makes the missing levels and an empty entry, announced, that a later object joins.
  lvIndex->StartSendingMessagesTo(Listener("top", false).get());
  KeltorPtr<CKVKOTEntry> lvForced = lvIndex->ForceResolve(3, arrOther, arrNobody);
  ASSERT_NE(lvForced, nullptr);
  EXPECT_EQ(m_journal, (std::vector<std::string>{"top: entry added, size 0"}));
  KeltorPtr<TThing> lvB = AddUnit("b", 4, "red");
  EXPECT_EQ(lvForced->GetFirstObject(), lvB.get());
  EXPECT_EQ(lvIndex->ForceResolve(Ref({{"side", Str("red")}}).get()), nullptr);
  // The level of "rank" finds no value for its key.
  KeltorValuePtr lvRed = lvIndex->GetKeyedItemImpl(Str("red").get());
  EXPECT_TRUE(capture.Contains("lvKeyValue is NULL in " + std::string(lvRed->ToSafeDebugCStr())))
      << ::testing::PrintToString(capture.Texts());
}

TEST_F(KOTIndexTest, AnObjectOfAnotherDefinitionIsNotFiled) {
  CKVKOTIndex* lvIndex = NameIndex();
  CKVObjectDef* lvOtherDef = Def("Other", {{"name", "String"}});
  KeltorPtr<TThing> lvOther = Make(lvOtherDef);
  LogCapture capture;
  EXPECT_FALSE(keltor::AddObjectToKOTIndex(lvIndex, 0, lvOther.get()));
  EXPECT_TRUE(
      capture.Contains("lvObject->InstanceOf(lvObjectDef) is false in " + std::string(lvIndex->ToSafeDebugCStr())));
  EXPECT_EQ(keltor::GetSize(lvIndex), 0);
}

TEST_F(KOTIndexTest, NewValuesCountUpSkippingKeysInUseAndOnlyForStringKeys) {
  AddUnit("001");
  CKVKOTIndex* lvIndex = NameIndex();
  EXPECT_STREQ(lvIndex->CreateNewValue()->GetChars(), "002");
  EXPECT_STREQ(lvIndex->CreateNewValue()->GetChars(), "003");

  KeltorPtr<CKVKOTIndex> lvRanks = Table()->GetOrCreateIndex(Key("rank"));
  LogCapture capture;
  EXPECT_EQ(lvRanks->CreateNewValue(), nullptr);
  EXPECT_TRUE(capture.Contains("Tried to create a new value for property " +
                               std::string(Key("rank")->ToSafeDebugCStr()) +
                               ".  Can only create new values for string properties."))
      << ::testing::PrintToString(capture.Texts());
}

TEST_F(KOTIndexTest, DebugOutputNamesEveryLevelAndObject) {
  KeltorPtr<CKVPropDef> arrKeys[] = {KeltorPtr<CKVPropDef>(Key("side")), KeltorPtr<CKVPropDef>(Key("rank"))};
  KeltorPtr<CKVKOTIndex> lvIndex = Table()->GetOrCreateIndex(2, arrKeys);
  KeltorPtr<TThing> lvA = AddUnit("a", 3, "red");
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  LogCapture capture;
  lvIndex->OutputDebugInfo("");
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Index for " + std::string(Str("red")->ToSafeDebugCStr()) + ":",
                                      "    Objects for " + std::string(Int(3)->ToSafeDebugCStr()) + ":",
                                      "        " + std::string(lvA->ToSafeDebugCStr())}));
}

}  // namespace
}  // namespace zt::test
