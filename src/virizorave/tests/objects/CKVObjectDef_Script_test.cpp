// The definition as a script value ("ObjectType"): its restriction rule, its stream form, the
// query "isDerivedFrom" and the builtin property "name".
#include <gtest/gtest.h>

#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

class ObjectTypeScriptTest : public ObjectFixture {
 protected:
  std::string Debug(const CKeltorValue* lvValue) { return CKeltorValue::SafeToDebugString(lvValue).c_str(); }
};

TEST_F(ObjectTypeScriptTest, ADefinitionMeetsItselfAndItsAncestorsOnly) {
  CKVObjectDef* lvBase = DefFrom({.szType = "Base"});
  CKVObjectDef* lvDerived = DefFrom({.szType = "Derived", .szSuper = "Base"});
  CKVObjectDef* lvOther = DefFrom({.szType = "Other"});
  EXPECT_TRUE(keltor::MeetsRestriction(lvDerived, lvBase));
  EXPECT_TRUE(keltor::MeetsRestriction(lvDerived, lvDerived));
  EXPECT_FALSE(keltor::MeetsRestriction(lvBase, lvDerived));
  EXPECT_FALSE(keltor::MeetsRestriction(lvDerived, lvOther));
  LogCapture capture;
  EXPECT_FALSE(keltor::MeetsRestriction(lvDerived, Int(1).get()));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Called with restriction value " + Debug(Int(1).get()) +
                                                      " of invalid type."});
  CKVType* lvObjectType = Pool()->GetRegisteredType<CKVObjectDef>();
  EXPECT_EQ(lvObjectType->GetDefaultRestrictionType().get(), lvObjectType);
}

TEST_F(ObjectTypeScriptTest, IsDerivedFromAnswersTheSharedBooleansOrTheArgumentError) {
  CKVObjectDef* lvBase = DefFrom({.szType = "Base"});
  CKVObjectDef* lvDerived = DefFrom({.szType = "Derived", .szSuper = "Base"});
  KeltorValuePtr lvQuery = lvDerived->GetInstancePropValue(Name("isDerivedFrom").get());
  ASSERT_NE(lvQuery, nullptr);
  EXPECT_EQ(lvDerived->BuiltinQuery_isDerivedFrom(CKeltorArray(Pool(), {lvDerived})).get(), Pool()->GetTrue());
  EXPECT_EQ(lvDerived->BuiltinQuery_isDerivedFrom(CKeltorArray(Pool(), {lvBase})).get(), Pool()->GetTrue());
  EXPECT_EQ(lvBase->BuiltinQuery_isDerivedFrom(CKeltorArray(Pool(), {lvDerived})).get(), Pool()->GetFalse());

  struct Case {
    const char* szWhat;
    CKeltorArray arrArgs;
    std::string strError;
  } cases[] = {
      {"two arguments", CKeltorArray(Pool(), {lvBase, lvBase}), "Got 2 args when expecting exactly 1"},
      {"not a definition", CKeltorArray(Pool(), {Int(3).get()}),
       Debug(Int(3).get()) + " not the correct type of value."},
  };
  for (const Case& rCase : cases) {
    LogCapture capture;
    KeltorValuePtr lvResult = lvDerived->BuiltinQuery_isDerivedFrom(rCase.arrArgs);
    const CKVError* lvError = KeltorCast<CKVError>(lvResult.get());
    ASSERT_NE(lvError, nullptr) << rCase.szWhat;
    EXPECT_EQ(std::string(lvError->GetMessage()->GetChars()), rCase.strError) << rCase.szWhat;
    EXPECT_TRUE(capture.Contains("ERROR IN " + Debug(lvDerived) + " (lvResult): " + rCase.strError)) << rCase.szWhat;
  }
}

TEST_F(ObjectTypeScriptTest, NameIsTheTypeNameAndOnlyDefinitionsHaveOne) {
  CKVObjectDef* lvDef = DefFrom({.szType = "Named"});
  EXPECT_EQ(lvDef->GetInstancePropValue(Name("name").get()).get(), lvDef->GetTypeName());
  LogCapture capture;
  KeltorValuePtr lvNotADef = CKVObjectDef_GetName(Pool(), Int(1).get());
  ASSERT_NE(lvNotADef, nullptr);
  EXPECT_TRUE(lvNotADef->IsNotImplemented());
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Only valid on ObjectDefs."});
  EXPECT_TRUE(CKVObjectDef_GetName(Pool(), nullptr)->IsNotImplemented());
  EXPECT_EQ(Pool()->GetRegisteredType<CKVObjectDef>()->GetPropNameByID(1), Name("propSet").get());
}

TEST_F(ObjectTypeScriptTest, ADefinitionIsStreamedAsItsModuleAndTypeID) {
  CKVObjectDef* lvDef = DefFrom({.szType = "Streamed"});
  CKeltorStream_Write stream(Pool());
  ASSERT_TRUE(lvDef->WriteToStreamImpl(stream));
  const int32_t nModuleID = lvDef->GetModuleID();
  const int32_t nTypeID = lvDef->GetTypeID();
  std::vector<uint8_t> vecExpected;
  for (int32_t n : {nModuleID, nTypeID})
    for (int nShift = 0; nShift < 32; nShift += 8) vecExpected.push_back(static_cast<uint8_t>(uint32_t(n) >> nShift));
  EXPECT_EQ(stream.GetBytes(), vecExpected);

  // Nothing to read: the stream's failure is the definition's.
  CKeltorStream_Read emptyStream(Pool(), std::vector<uint8_t>());
  LogCapture capture;
  EXPECT_EQ(CKVObjectDef::ReadFromStreamImpl(emptyStream), nullptr);
  EXPECT_TRUE(capture.Contains("Call pStream->ApplyStream(lvObjDef) failed"));
}

}  // namespace
}  // namespace zt::test
