#include "virizorave/tests/values/RecordValueTestSupport.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"

namespace zt::test {
namespace {

using IndexedMessagesTest = RecordsTest;

// Added and removed share their layout; each must still carry its own kind and every field.
template <typename TMsg, CKeltorValue* (TMsg::*pfnValue)() const>
void ExpectPropertyForms(KeltorPtr<CKeltorValue> lvOwner, CKVString* lvName, KeltorPtr<CKeltorValue> lvValue,
                         const std::string& strCtor) {
  SCOPED_TRACE(strCtor);
  TMsg plain(lvOwner.get(), 3, lvValue.get());
  EXPECT_EQ(plain.GetSender(), lvOwner.get());
  EXPECT_EQ(plain.GetPropertyName(), nullptr);
  EXPECT_EQ(plain.GetIndex(), 3);
  EXPECT_EQ((plain.*pfnValue)(), lvValue.get());
  EXPECT_EQ(KeltorMessageCast<TMsg>(&plain), &plain);
  EXPECT_EQ(KeltorMessageCast<CKMsg_IndexedListItemInserted>(&plain), nullptr);

  TMsg named(lvOwner.get(), lvName, 4, lvValue.get());
  EXPECT_EQ(named.GetSender(), lvOwner.get());
  EXPECT_EQ(named.GetPropertyName(), lvName);
  EXPECT_EQ(named.GetIndex(), 4);
  EXPECT_EQ((named.*pfnValue)(), lvValue.get());

  LogCapture capture;
  TMsg unnamed(lvOwner.get(), static_cast<CKVString*>(nullptr), 5, lvValue.get());
  EXPECT_EQ(unnamed.GetSender(), nullptr) << "must not pass for the owner's property";
  EXPECT_EQ(unnamed.GetIndex(), 5);
  EXPECT_EQ((unnamed.*pfnValue)(), lvValue.get());
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strText, "lvPropertyName is NULL");
  EXPECT_EQ(capture.Records()[0].strFunction, strCtor);
}

TEST_F(IndexedMessagesTest, PlainAndPropertyFormsCarryTheirFields) {
  KeltorPtr<CKeltorValue> lvName = Str("items");
  CKVString* lvNameString = KeltorCast<CKVString>(lvName.get());
  ASSERT_NE(lvNameString, nullptr);
  ExpectPropertyForms<CKMsg_IndexedValueAdded, &CKMsg_IndexedValueAdded::GetNewValue>(Int(1), lvNameString, Int(2),
                                               "CKMsg_IndexedValueAdded::CKMsg_IndexedValueAdded");
  ExpectPropertyForms<CKMsg_IndexedValueRemoved, &CKMsg_IndexedValueRemoved::GetOldValue>(Int(1), lvNameString, Int(2),
                                                 "CKMsg_IndexedValueRemoved::CKMsg_IndexedValueRemoved");
}

TEST_F(IndexedMessagesTest, PlacedValueKindsKeepTheirPlaceAndKind) {
  auto lvList = Int(1);
  auto lvPlace = Int(2);
  auto lvValue = Int(3);
  CKMsg_KeyedValueAdded keyed(lvList.get(), lvPlace.get(), lvValue.get());
  CKMsg_LinkedListItemErased linked(lvList.get(), lvPlace.get(), lvValue.get());
  CKMsg_IndexedListItemInserted indexed(lvList.get(), 7, lvValue.get());
  EXPECT_EQ(keyed.GetKey(), lvPlace.get());
  EXPECT_EQ(linked.GetItem(), lvPlace.get());
  EXPECT_EQ(indexed.GetIndex(), 7);
  for (const CKVSenderMessage* pMsg : {static_cast<const CKVSenderMessage*>(&keyed),
                                       static_cast<const CKVSenderMessage*>(&linked),
                                       static_cast<const CKVSenderMessage*>(&indexed)}) {
    EXPECT_EQ(pMsg->GetSender(), lvList.get());
  }
  EXPECT_EQ(keyed.GetNewValue(), lvValue.get());
  EXPECT_EQ(linked.GetOldValue(), lvValue.get());
  EXPECT_EQ(indexed.GetNewValue(), lvValue.get());
  EXPECT_EQ(KeltorMessageCast<CKMsg_KeyedValueRemoved>(&keyed), nullptr);
  EXPECT_EQ(KeltorMessageCast<CKMsg_LinkedListItemInserted>(&linked), nullptr);
  EXPECT_EQ(KeltorMessageCast<CKMsg_IndexedListItemErased>(&indexed), nullptr);
  EXPECT_EQ(linked.GetMessageType().GetName(), "LinkedListItemErased");
}

TEST_F(IndexedMessagesTest, ChangeKindsKeepTheirPlaceOldAndNewValue) {
  auto lvOwner = Int(1);
  auto lvPlace = Int(2);
  auto lvOld = Int(3);
  auto lvNew = Int(4);
  KeltorPtr<CKeltorValue> lvName = Str("size");
  CKVString* lvNameString = KeltorCast<CKVString>(lvName.get());
  ASSERT_NE(lvNameString, nullptr);

  CKMsg_KeyedValueSet keyed(lvOwner.get(), lvPlace.get(), lvOld.get(), lvNew.get());
  CKMsg_LinkedListItemValueSet linked(lvOwner.get(), lvPlace.get(), lvOld.get(), lvNew.get());
  CKMsg_PropValueChanged prop(lvOwner.get(), lvNameString, lvOld.get(), lvNew.get());
  CKMsg_IndexedValueSet indexed(lvOwner.get(), 6, lvOld.get(), lvNew.get());
  CKMsg_IndexedValueSet named(lvOwner.get(), lvNameString, 7, lvOld.get(), lvNew.get());
  EXPECT_EQ(keyed.GetKey(), lvPlace.get());
  EXPECT_EQ(linked.GetItem(), lvPlace.get());
  EXPECT_EQ(prop.GetPropName(), lvNameString);
  EXPECT_EQ(indexed.GetIndex(), 6);
  EXPECT_EQ(indexed.GetPropertyName(), nullptr);
  EXPECT_EQ(named.GetIndex(), 7);
  EXPECT_EQ(named.GetPropertyName(), lvNameString);
  const CKVSenderMessage* arrMsgs[] = {&keyed, &linked, &prop, &indexed, &named};
  const CKeltorValue* arrOld[] = {keyed.GetOldValue(), linked.GetOldValue(), prop.GetOldValue(),
                                  indexed.GetOldValue(), named.GetOldValue()};
  const CKeltorValue* arrNew[] = {keyed.GetNewValue(), linked.GetNewValue(), prop.GetNewValue(),
                                  indexed.GetNewValue(), named.GetNewValue()};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(arrMsgs[i]->GetMessageType().GetName());
    EXPECT_EQ(arrMsgs[i]->GetSender(), lvOwner.get());
    EXPECT_EQ(arrOld[i], lvOld.get());
    EXPECT_EQ(arrNew[i], lvNew.get());
  }

  LogCapture capture;
  CKMsg_IndexedValueSet unnamed(lvOwner.get(), static_cast<CKVString*>(nullptr), 8, lvOld.get(), lvNew.get());
  EXPECT_EQ(unnamed.GetSender(), nullptr);
  EXPECT_EQ(unnamed.GetNewValue(), lvNew.get());
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].strFunction, "CKMsg_IndexedValueSet::CKMsg_IndexedValueSet");
}

}  // namespace
}  // namespace zt::test
