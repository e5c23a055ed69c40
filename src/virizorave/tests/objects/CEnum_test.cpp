// Native enumerations and a name space's name tables.
#include "virizorave/objects/CEnum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CNameSpaceNameTable.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVString.h"

namespace zt::test {
namespace {

using Texts = std::vector<std::string>;

class EnumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_fixture.Start());
    m_pPool = m_fixture.Get();
  }
  KeltorPtr<CKVString> Str(const char* sz) { return m_pPool->GetString(sz); }
  PoolFixture m_fixture;
  CKeltorPool* m_pPool = nullptr;
};

class CEnum_ApplyMode : public CEnum {
 public:
  explicit CEnum_ApplyMode(CKeltorPool* pPool) : CEnum(pPool, "ApplyMode", {"REPLACE", "DECAL", "MODULATE"}) {}
};

TEST_F(EnumTest, ANativeEnumerationNamesItsValuesByIndexInThePool) {
  CEnum_ApplyMode objEnum(m_pPool);
  EXPECT_STREQ(objEnum.GetNameCStr(), "ApplyMode");
  ASSERT_EQ(objEnum.GetNumValues(), 3);
  EXPECT_TRUE(objEnum.IsComplete());
  // Interned: the pool's string of the same text is the very same value.
  EXPECT_EQ(objEnum.GetValueIndex(Str("MODULATE").get()), 2);
  EXPECT_EQ(objEnum.GetValue(1), Str("DECAL").get());
  EXPECT_EQ(objEnum.GetValueIndex(Str("modulate").get()), -1);
  EXPECT_EQ(objEnum.GetValue(3), nullptr);

  LogCapture capture;
  objEnum.OutputDebugInfo();
  EXPECT_EQ(capture.Texts(),
            (Texts{"Enumeration: ApplyMode", "\tValue: REPLACE", "\tValue: DECAL", "\tValue: MODULATE"}));
}

TEST_F(EnumTest, GapsBadIndicesAndSecondValuesAreReported) {
  CEnum objEnum(Str("Mode"), 3);
  ASSERT_TRUE(objEnum.SetValue(0, Str("A")));
  ASSERT_TRUE(objEnum.SetValue(2, Str("C")));
  LogCapture capture;
  EXPECT_FALSE(objEnum.IsComplete());
  EXPECT_EQ(capture.Texts(), (Texts{"In enum \"Mode\" missing value at index 1"}));

  capture.Clear();
  EXPECT_FALSE(objEnum.SetValue(3, Str("D")));
  EXPECT_FALSE(objEnum.SetValue(-1, Str("D")));
  EXPECT_FALSE(objEnum.SetValue(2, Str("Z")));
  EXPECT_FALSE(objEnum.SetValue(1, nullptr));
  EXPECT_EQ(capture.Texts(),
            (Texts{"Handed in invalid index 3 to Mode", "Handed in invalid index -1 to Mode",
                   "Already had value \"C\" at index 2 when setting to \"Z\" in Mode", "Handed in NULL lvStrValue"}));
  EXPECT_EQ(objEnum.GetValue(2), Str("C").get());

  EXPECT_EQ(objEnum.AddValue(Str("E")), 3);
  EXPECT_EQ(objEnum.AddValue(nullptr), -1);
  EXPECT_TRUE(objEnum.SetValue(1, Str("B")));
  EXPECT_TRUE(objEnum.IsComplete());
}

TEST_F(EnumTest, NameTablesMapInternedNamesOnce) {
  CNameSpace objNameSpace(m_pPool, 3, "game");
  LogCapture capture;
  {
    CNameSpaceNameTable table(&objNameSpace, "Enums", 2);
    ASSERT_TRUE(table.AddNameMapping(Str("Mode").get(), 7));
    EXPECT_EQ(table.LookupID(Str("Mode").get()), 7);
    EXPECT_EQ(table.LookupID(Str("Other").get()), -1);

    EXPECT_FALSE(table.AddNameMapping(Str("Mode").get(), 8));
    EXPECT_EQ(table.LookupID(Str("Mode").get()), 7);
    EXPECT_FALSE(table.RemoveNameMapping(Str("Never").get()));
    EXPECT_EQ(capture.Texts(),
              (Texts{"Tried to add second mapping for Mode to table Enums in name space game.",
                     "No mapping for Never exists while trying to remove from table Enums in name space game."}));

    capture.Clear();
    EXPECT_FALSE(table.AddNameMapping(nullptr, 1));
    EXPECT_EQ(table.LookupID(nullptr), -1);
    CNameSpaceNameTable orphan(nullptr, "Classes", 0);
    EXPECT_FALSE(orphan.AddNameMapping(Str("X").get(), 1));
    EXPECT_EQ(capture.Texts(), (Texts{"Handed in NULL lvStrName", "Handed in NULL lvStrName", "m_pNameSpace is NULL"}));

    ASSERT_TRUE(table.AddNameMapping(Str("Left").get(), 9));
    ASSERT_TRUE(table.RemoveNameMapping(Str("Mode").get()));
    EXPECT_EQ(table.LookupID(Str("Mode").get()), -1);
    capture.Clear();
  }
  // The name space removes what it added: a mapping left behind is reported.
  EXPECT_EQ(capture.Texts(), (Texts{"Table Enums still has mappings at destructor time."}));
}

}  // namespace
}  // namespace zt::test
