// Object references: the ID and reference strings of an object, reading the ID back out of them,
// the reference value made from a reference string, and its restriction.
#include "virizorave/objects/CKVObjectRef.h"

#include <gtest/gtest.h>

#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

class ObjectRefTest : public ObjectFixture {
 protected:
  KeltorPtr<CKVString> Str(const char* sz) const { return Pool()->GetString(sz); }
  static std::string Text(const KeltorPtr<CKVString>& lvString) { return lvString ? lvString->CStr() : "<none>"; }
};

TEST_F(ObjectRefTest, AnObjectIsNamedByItsTypeAndIDOrByAGivenID) {
  CKVObjectDef* lvDef = Def("Unit", {});
  std::vector<KeltorPtr<TThing>> vecUnits;
  for (int32_t i = 0; i <= 12; ++i) vecUnits.push_back(Make(lvDef));
  TThing* lvUnit = vecUnits.back().get();
  ASSERT_EQ(lvUnit->GetObjectID(), 12);

  EXPECT_EQ(Text(CKVObjectRef::CreateRefString(Pool(), lvUnit, -1)), "#Unit/12");
  EXPECT_EQ(Text(CKVObjectRef::CreateIDString(Pool(), lvUnit, -1)), "Unit/12");
  EXPECT_EQ(Text(CKVObjectRef::CreateRefString(Pool(), lvUnit, 7)), "#Unit/7");
  EXPECT_EQ(Text(CKVObjectRef::CreateIDString(Pool(), lvUnit, 7)), "Unit/7");
  EXPECT_EQ(Text(CKVObjectRef::CreateIDString(Pool(), lvUnit, 0)), "Unit/0") << "0 is an ID, not the object's own";

  LogCapture capture;
  EXPECT_FALSE(CKVObjectRef::CreateRefString(nullptr, lvUnit, -1));
  EXPECT_FALSE(CKVObjectRef::CreateIDString(Pool(), nullptr, -1));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL pPool", "Handed in NULL lvObject"}));
}

TEST_F(ObjectRefTest, TheIDIsTheWholeIntegerAfterTheFirstSlash) {
  const struct {
    const char* szText;
    int32_t nExpected;
  } arrCases[] = {
      {"Unit/12", 12},  {"#Unit/12", 12},
      {"Unit/-3", -3},  {"Unit/+4", 4},
      {"Unit/0", 0},    {"U/2147483647", 2147483647},
      {"Unit/12a", -1}, {"Unit/", -1},
      {"Unit", -1},     {"Unit/2147483648", -1},
      {"Unit/ 5", -1},  {"Unit/+", -1},
      {"Unit/-", -1},   {"Unit/+-5", -1},
      {"a/b/3", -1},    {"#x", -1},
  };
  for (const auto& c : arrCases) {
    LogCapture capture;
    EXPECT_EQ(CKVObjectRef::GetIDFromString(Str(c.szText).get()), c.nExpected) << c.szText;
    if (c.nExpected != -1) {
      EXPECT_TRUE(capture.Records().empty()) << c.szText;
      continue;
    }
    const std::vector<LogRecord> vecRecords = capture.Records();
    ASSERT_EQ(vecRecords.size(), 1u) << c.szText;
    EXPECT_EQ(vecRecords[0].strText, std::string("Couldn't extract ID from '") + c.szText + "'");
    EXPECT_EQ(vecRecords[0].strSource, "Virizorave");
    EXPECT_EQ(vecRecords[0].nLevel, ZT_LOG_ERROR);
    EXPECT_EQ(vecRecords[0].strFunction, "CKVObjectRef::GetIDFromString");
  }
}

TEST_F(ObjectRefTest, AReferenceHoldsTheInternedTextAfterThePrefix) {
  EXPECT_FALSE(CKVObjectRef::IsRefString(Str("#").get())) << "the prefix alone";
  EXPECT_FALSE(CKVObjectRef::IsRefString(Str("Unit/12").get()));
  EXPECT_TRUE(CKVObjectRef::IsRefString(Str("#x").get()));

  KeltorPtr<CKVObjectRef> lvRef = CKVObjectRef::Create(Pool(), Str("#Unit/12").get());
  ASSERT_TRUE(lvRef);
  EXPECT_EQ(lvRef->GetID(), Str("Unit/12").get()) << "the pool's interned string";
  EXPECT_EQ(CKeltorValue::SafeToDebugString(lvRef.get()), "[ObjectRef id=Unit/12]");

  KeltorPtr<CKVObjectRef> lvOdd = CKVObjectRef::Create(Pool(), Str("#x").get());
  ASSERT_TRUE(lvOdd) << "the text after the prefix is not checked";
  EXPECT_EQ(Text(KeltorPtr<CKVString>(lvOdd->GetID())), "x");
}

TEST_F(ObjectRefTest, TextsThatAreNoReferenceAreRefused) {
  const struct {
    CKeltorPool* pPool;
    const char* szText;
    const char* szMessage;
  } arrCases[] = {
      {nullptr, "#Unit/1", "Handed in NULL pPool"},
      {Pool(), nullptr, "Handed in NULL lvStrRef"},
      {Pool(), "#", "lvStrRef->GetLength() > 1 is false"},
      {Pool(), "", "lvStrRef->GetLength() > 1 is false"},
      {Pool(), "Unit/1", "*lvStrRef->CStr() == s_cPrefix is false"},
  };
  for (const auto& c : arrCases) {
    LogCapture capture;
    KeltorPtr<CKVString> lvText = c.szText ? Str(c.szText) : nullptr;
    EXPECT_FALSE(CKVObjectRef::Create(c.pPool, lvText.get())) << c.szMessage;
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{c.szMessage});
  }
  LogCapture capture;
  EXPECT_FALSE(CKVObjectRef::IsRefString(nullptr));
  EXPECT_EQ(CKVObjectRef::GetIDFromString(nullptr), -1);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"lvStrRef is NULL", "Handed in NULL lvStrRef"}));
}

TEST_F(ObjectRefTest, AReferenceMeetsEveryRestrictionOfObjectDefinitions) {
  CKVObjectDef* lvUnrelated = Def("Tree", {});
  KeltorPtr<CKVObjectRef> lvRef = CKVObjectRef::Create(Pool(), Str("#Unit/12").get());
  ASSERT_TRUE(lvRef);
  EXPECT_TRUE(keltor::MeetsRestriction(lvRef.get(), lvUnrelated));
  EXPECT_TRUE(keltor::MeetsRestriction(lvRef.get(), Int(3).get()));

  auto* pRestrictable = lvRef->GetInterface<CKeltorRestrictableInterface>();
  ASSERT_NE(pRestrictable, nullptr);
  EXPECT_EQ(pRestrictable->GetDefaultRestrictionType(Pool()).get(),
            static_cast<CKeltorValue*>(Pool()->GetRegisteredType<CKVObjectDef>()));
  LogCapture capture;
  EXPECT_FALSE(pRestrictable->MeetsRestriction(nullptr, lvUnrelated));
  const std::vector<LogRecord> vecRecords = capture.Records();
  ASSERT_EQ(vecRecords.size(), 1u);
  EXPECT_EQ(vecRecords[0].strText, "Called on value (null) of invalid type.");
  EXPECT_EQ(vecRecords[0].strSource, "Virizorave");
}

}  // namespace
}  // namespace zt::test
