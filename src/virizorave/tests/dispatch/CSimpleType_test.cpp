// The registry of message kinds: IDs in order of registration, freed IDs reused oldest first,
// refusals logged under the registry's names, and the twenty kinds library start registers.
#include "virizorave/dispatch/CSimpleType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/context/virizorave_library.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"

namespace zt::test {
namespace {

using CType = CSimpleType<CKeltorMessage>;

// Records registered in a registry of the test's own, so that IDs start at 0.
class SimpleTypeTest : public ::testing::Test {
 protected:
  CType* Add(const std::string& strName) {
    m_vecRecords.push_back(std::make_unique<CType>(strName.c_str(), &m_map));
    return m_vecRecords.back().get();
  }
  CType::CTypeMap m_map;
  std::vector<std::unique_ptr<CType>> m_vecRecords;  // destroyed before the map
};

TEST_F(SimpleTypeTest, IDsFollowRegistrationAndTheTableGrowsPastSixteen) {
  for (int i = 0; i < 40; ++i) ASSERT_EQ(Add("k" + std::to_string(i))->GetID(), i);
  EXPECT_EQ(m_map.GetNumIDs(), 40);
  EXPECT_EQ(m_map.GetType(17), m_vecRecords[17].get());
  EXPECT_EQ(m_map.GetTypeByName("k33"), m_vecRecords[33].get());
  EXPECT_EQ(m_map.GetTypeByName("nope"), nullptr);
  EXPECT_FALSE(m_map.IsValidID(40));
  EXPECT_FALSE(m_map.IsValidID(-1));
  EXPECT_EQ(m_map.GetType(40), nullptr);
}

TEST_F(SimpleTypeTest, RefusalsKeepTheRecordsAsTheyWere) {
  CType* pFirst = Add("Thing");
  Add("Other");
  LogCapture capture;
  EXPECT_FALSE(m_map.Register(pFirst));
  EXPECT_EQ(pFirst->GetID(), 0);
  CType* pTwin = Add("Thing");
  EXPECT_EQ(pTwin->GetID(), -1);
  EXPECT_FALSE(m_map.Register(nullptr));
  EXPECT_FALSE(m_map.Unregister(pTwin));
  EXPECT_EQ(m_map.GetTypeByName("Thing"), pFirst);

  // A record registered elsewhere under an ID this registry gave to another record.
  CType::CTypeMap otherMap;
  CType foreign("Foreign", &otherMap);
  ASSERT_EQ(foreign.GetID(), 0);
  EXPECT_FALSE(m_map.Unregister(&foreign));

  const auto vecRecords = capture.Records();
  const std::vector<std::string> vecExpected = {
      "Type 0 Thing was already registered.", "Already had type named Thing registered.", "Handed in NULL pType",
      "Type -1 Thing was not registered.", "Type 0 Foreign was not stored for that type ID."};
  ASSERT_EQ(vecRecords.size(), vecExpected.size());
  for (std::size_t i = 0; i < vecRecords.size(); ++i) {
    EXPECT_EQ(vecRecords[i].strText, vecExpected[i]);
    EXPECT_EQ(vecRecords[i].nLevel, 1);
    EXPECT_EQ(vecRecords[i].strFunction, i <= 2 ? "CSimpleType<class CKeltorMessage>::CTypeMap::Register"
                                                         : "CSimpleType<class CKeltorMessage>::CTypeMap::Unregister");
  }
  EXPECT_EQ(vecRecords[0].strSource, "Virizorave");
}

TEST_F(SimpleTypeTest, FreedIDsAreReusedOldestFirstAndTheTopOneShrinksTheCount) {
  for (const char* szName : {"a", "b", "c", "d", "e"}) Add(szName);
  ASSERT_TRUE(m_map.Unregister(m_vecRecords[3].get()));
  ASSERT_TRUE(m_map.Unregister(m_vecRecords[1].get()));
  EXPECT_EQ(m_vecRecords[1]->GetID(), -1);
  EXPECT_FALSE(m_map.IsValidID(1));
  ASSERT_TRUE(m_map.Unregister(m_vecRecords[4].get()));  // the top ID: no queue entry
  EXPECT_EQ(m_map.GetNumIDs(), 4);
  EXPECT_EQ(Add("f")->GetID(), 3);
  EXPECT_EQ(Add("g")->GetID(), 1);
  EXPECT_EQ(Add("h")->GetID(), 4);
}

TEST_F(SimpleTypeTest, AnEmptiedRegistryStartsAgainAtZero) {
  for (const char* szName : {"a", "b", "c"}) Add(szName);
  for (int i : {0, 2, 1}) ASSERT_TRUE(m_map.Unregister(m_vecRecords[static_cast<std::size_t>(i)].get()));
  EXPECT_EQ(m_map.GetNumIDs(), 0);
  EXPECT_EQ(Add("d")->GetID(), 0);
  EXPECT_EQ(Add("e")->GetID(), 1);
}

TEST(MessageKindsTest, LibraryStartRegistersTheTwentyKindsUnderTheirNames) {
  // From empty registries, as a process starts; they are left filled for later pools.
  keltor::virizorave::CleanupLibrary();
  ASSERT_TRUE(keltor::virizorave::InitLibrary());
  struct Row {
    const CType& rType;
    const char* szName;
  };
  const Row arrRows[] = {
      {CKMsg_PropValueChanged::GetStaticMessageType(), "PropValueChanged"},
      {CKMsg_PropertyAdded::GetStaticMessageType(), "PropertyAdded"},
      {CKMsg_PropertyRemoved::GetStaticMessageType(), "PropertyRemoved"},
      {CKMsg_ChildObjectAdded::GetStaticMessageType(), "ChildObjectAdded"},
      {CKMsg_ChildObjectRemoved::GetStaticMessageType(), "ChildObjectRemoved"},
      {CKMsg_KeyedValueAdded::GetStaticMessageType(), "KeyedValueAdded"},
      {CKMsg_KeyedValueSet::GetStaticMessageType(), "KeyedValueSet"},
      {CKMsg_KeyedValueRemoved::GetStaticMessageType(), "KeyedValueRemoved"},
      {CKMsg_IndexedValueAdded::GetStaticMessageType(), "IndexedValueAdded"},
      {CKMsg_IndexedValueRemoved::GetStaticMessageType(), "IndexedValueRemoved"},
      {CKMsg_IndexedValueSet::GetStaticMessageType(), "IndexedValueSet"},
      {CKMsg_IndexedListItemInserted::GetStaticMessageType(), "IndexedListItemInserted"},
      {CKMsg_IndexedListItemErased::GetStaticMessageType(), "IndexedListItemErased"},
      {CKMsg_KOTEntryAdded::GetStaticMessageType(), "KOTEntryAdded"},
      {CKMsg_KOTEntryRemoved::GetStaticMessageType(), "KOTEntryRemoved"},
      {CKMsg_ObjectAddedToKOTEntry::GetStaticMessageType(), "ObjectAddedToKOTEntry"},
      {CKMsg_ObjectRemovedFromKOTEntry::GetStaticMessageType(), "ObjectRemovedFromKOTEntry"},
      {CKMsg_LinkedListItemInserted::GetStaticMessageType(), "LinkedListItemInserted"},
      {CKMsg_LinkedListItemErased::GetStaticMessageType(), "LinkedListItemErased"},
      {CKMsg_LinkedListItemValueSet::GetStaticMessageType(), "LinkedListItemValueSet"},
  };
  const CType::CTypeMap& rMap = CType::CTypeMap::Get();
  std::vector<int32_t> vecIDs;
  for (const Row& row : arrRows) {
    SCOPED_TRACE(row.szName);
    EXPECT_EQ(row.rType.GetName(), row.szName);
    EXPECT_EQ(rMap.GetTypeByName(row.szName), &row.rType);
    EXPECT_EQ(rMap.GetType(row.rType.GetID()), &row.rType);
    vecIDs.push_back(row.rType.GetID());
  }
  std::sort(vecIDs.begin(), vecIDs.end());
  EXPECT_EQ(std::adjacent_find(vecIDs.begin(), vecIDs.end()), vecIDs.end()) << "every kind has an ID of its own";

  // A second start finds them registered and registers nothing again.
  LogCapture capture;
  CType& rChanged = const_cast<CType&>(CKMsg_PropValueChanged::GetStaticMessageType());
  EXPECT_FALSE(CType::CTypeMap::Get().Register(&rChanged));
  EXPECT_TRUE(capture.Contains("Type " + std::to_string(rChanged.GetID()) + " PropValueChanged was already registered."));
  EXPECT_EQ(rMap.GetTypeByName("PropValueChanged"), &rChanged);
}

}  // namespace
}  // namespace zt::test
