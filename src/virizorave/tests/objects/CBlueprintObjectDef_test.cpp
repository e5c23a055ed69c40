// The parsed forms of "objectDef" and "propertyDef" elements: what they keep, in which order,
// what they refuse, and that they hold their pool values with counted references.
#include "virizorave/objects/CBlueprintObjectDef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVString.h"

namespace zt::test {
namespace {

using Lines = std::vector<std::string>;

class BlueprintObjectDefTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_pool.Start()); }
  // A string no other test value shares, so its count shows the blueprint's references alone.
  KeltorPtr<CKVString> Str(const char* sz) { return m_pool.Get()->GetString(sz); }
  std::shared_ptr<CBlueprintObjectDef> MakeDef() {
    return CBlueprintObjectDef::Create(Str("units.kvx").get(), Str("Unit").get(), nullptr, nullptr, false, nullptr);
  }

  PoolFixture m_pool;
};

TEST_F(BlueprintObjectDefTest, PropertyDefKeepsEveryFieldAndCountsItsValuesUntilItGoes) {
  KeltorPtr<CKVString> lvSource = Str("bp-source"), lvName = Str("bp-name"), lvType = Str("bp-type"),
                       lvRestriction = Str("bp-restriction"), lvKey = Str("bp-key"), lvDesc = Str("bp-desc");
  const std::vector<CKVString*> vecValues = {lvSource.get(),      lvName.get(), lvType.get(),
                                             lvRestriction.get(), lvKey.get(),  lvDesc.get()};
  std::vector<int32_t> vecBefore;
  for (CKVString* lv : vecValues) vecBefore.push_back(lv->DataGetRefCount());

  auto spPropDef = CBlueprintPropertyDef::Create(lvSource.get(), lvName.get(), lvType.get(), lvRestriction.get(), true,
                                                 false, lvKey.get(), lvDesc.get());
  ASSERT_NE(spPropDef, nullptr);
  const std::vector<CKVString*> vecRead = {spPropDef->GetResourceName(), spPropDef->GetPropertyName(),
                                           spPropDef->GetTypeName(),     spPropDef->GetRestriction(),
                                           spPropDef->GetKey(),          spPropDef->GetDesc()};
  EXPECT_EQ(vecRead, vecValues);
  EXPECT_TRUE(spPropDef->IsVariable());
  EXPECT_FALSE(spPropDef->StoresChildren());
  for (std::size_t i = 0; i < vecValues.size(); ++i) EXPECT_EQ(vecValues[i]->DataGetRefCount(), vecBefore[i] + 1) << i;
  spPropDef.reset();
  for (std::size_t i = 0; i < vecValues.size(); ++i) EXPECT_EQ(vecValues[i]->DataGetRefCount(), vecBefore[i]) << i;

  // Absent attributes stay null; the flags are independent of each other.
  auto spBare = CBlueprintPropertyDef::Create(nullptr, lvName.get(), nullptr, nullptr, false, true, nullptr, nullptr);
  EXPECT_EQ(spBare->GetTypeName(), nullptr);
  EXPECT_EQ(spBare->GetKey(), nullptr);
  EXPECT_FALSE(spBare->IsVariable());
  EXPECT_TRUE(spBare->StoresChildren());
}

TEST_F(BlueprintObjectDefTest, ChildrenKeepDocumentOrderAndPositionsOutsideTheListGiveNull) {
  auto spDef = MakeDef();
  auto spFirst = CBlueprintPropertyDef::Create(nullptr, Str("a").get(), nullptr, nullptr, false, false, nullptr, nullptr);
  auto spSecond = CBlueprintPropertyDef::Create(nullptr, Str("b").get(), nullptr, nullptr, false, false, nullptr, nullptr);
  auto spAlias = std::make_shared<CBlueprintPropertyAlias>(nullptr, Str("ay").get(), Str("a").get());
  ASSERT_TRUE(spDef->AddPropertyDef(spFirst));
  ASSERT_TRUE(spDef->AddPropertyDef(spSecond));
  ASSERT_TRUE(spDef->AddPropertyAlias(spAlias));
  EXPECT_EQ(spDef->GetNumPropertyDefs(), 2);
  EXPECT_EQ(spDef->GetPropertyDef(0), spFirst);
  EXPECT_EQ(spDef->GetPropertyDef(1), spSecond);
  EXPECT_EQ(spDef->GetPropertyAlias(0), spAlias);
  LogCapture capture;
  for (int32_t n : {-1, 2}) EXPECT_EQ(spDef->GetPropertyDef(n), nullptr) << n;
  for (int32_t n : {-1, 1}) EXPECT_EQ(spDef->GetPropertyAlias(n), nullptr) << n;
  EXPECT_EQ(capture.Texts(), Lines{});
}

TEST_F(BlueprintObjectDefTest, NullChildrenAreRefusedAndLeaveTheListsAlone) {
  auto spDef = MakeDef();
  LogCapture capture;
  EXPECT_FALSE(spDef->AddPropertyDef(nullptr));
  EXPECT_FALSE(spDef->AddPropertyAlias(nullptr));
  EXPECT_EQ(spDef->GetNumPropertyDefs(), 0);
  EXPECT_EQ(spDef->GetNumPropertyAliases(), 0);
  const std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].strText, "Handed in NULL spPropertyDef");
  EXPECT_EQ(records[0].strFunction, "CBlueprintObjectDef::AddPropertyDef");
  EXPECT_EQ(records[0].strSource, "Verification");
  EXPECT_EQ(records[1].strText, "Handed in NULL spPropertyAlias");
  EXPECT_EQ(records[1].strFunction, "CBlueprintObjectDef::AddPropertyAlias");
}

TEST_F(BlueprintObjectDefTest, OnlyTheFirstReplicationRuleIsKept) {
  auto spDef = MakeDef();
  EXPECT_EQ(spDef->GetReplicationRule(), nullptr);
  EXPECT_EQ(spDef->GetReplicationRuleLine(), -1);
  EXPECT_EQ(spDef->GetReplicationRuleColumn(), -1);

  LogCapture capture;
  EXPECT_FALSE(spDef->SetReplicationRule(nullptr, 2, 3));
  EXPECT_EQ(spDef->GetReplicationRuleLine(), -1);
  KeltorPtr<CKVString> lvFirst = Str("true"), lvSecond = Str("false");
  EXPECT_TRUE(spDef->SetReplicationRule(lvFirst.get(), 12, 7));
  EXPECT_FALSE(spDef->SetReplicationRule(lvSecond.get(), 20, 1));
  EXPECT_EQ(spDef->GetReplicationRule(), lvFirst.get());
  EXPECT_EQ(spDef->GetReplicationRuleLine(), 12);
  EXPECT_EQ(spDef->GetReplicationRuleColumn(), 7);
  const std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].strText, "Handed in NULL lvStrReplicationRule");
  EXPECT_EQ(records[1].strText, "Object already has a replication rule");
  EXPECT_EQ(records[1].strSource, "Virizorave");
  EXPECT_EQ(records[1].nLevel, 1);
}

}  // namespace
}  // namespace zt::test
