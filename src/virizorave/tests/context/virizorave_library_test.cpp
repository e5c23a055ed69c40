// Start and clean-up of the object core: the child-parser registries of the script parsers.
#include "virizorave/context/virizorave_library.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testsupport/LogCapture.h"
#include "virizorave/modules/CXMLEltParse_keltor.h"
#include "virizorave/modules/CXMLEltParse_keltor_objectDef.h"

using keltor::virizorave::CleanupLibrary;
using keltor::virizorave::InitLibrary;
using zt::test::LogCapture;

namespace {

template <typename Registry>
std::vector<std::string> SortedNames(const Registry& rRegistry) {
  std::vector<std::string> vecNames;
  for (const auto& [strName, pRecord] : rRegistry) vecNames.push_back(strName);
  std::sort(vecNames.begin(), vecNames.end());
  return vecNames;
}

const std::vector<std::string> kKeltorChildren = {"enumDef", "formatString", "object", "objectDef",
                                                  "script",  "string",       "template"};
const std::vector<std::string> kObjectDefChildren = {"propertyAlias", "propertyDef", "replicationRule"};

class VirizoraveLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { CleanupLibrary(); }
  // Later pools in this process read modules through the registries again.
  void TearDown() override {
    CleanupLibrary();
    InitLibrary();
  }
};

}  // namespace

TEST_F(VirizoraveLibraryTest, InitRegistersTheTenChildParsers) {
  ASSERT_TRUE(InitLibrary());
  EXPECT_EQ(SortedNames(CXMLEltParse_keltor::GetChildParserRegistry()), kKeltorChildren);
  EXPECT_EQ(SortedNames(CXMLEltParse_keltor_objectDef::GetChildParserRegistry()), kObjectDefChildren);
  EXPECT_EQ(CXMLEltParse_keltor::GetChildParserRegistry().at("objectDef"), &CXMLEltParse_keltor_objectDef::REGDATA);

  // A record creates the parser of its element through the class's Create, which refuses a missing parent.
  auto spParser = CXMLEltParse_keltor_objectDef::GetChildParserRegistry().at("propertyDef")->CreateChildParser(
      nullptr, nullptr);
  EXPECT_EQ(spParser, nullptr);
}

TEST_F(VirizoraveLibraryTest, SecondInitStopsAtTheFirstRowAndKeepsTheRegistries) {
  ASSERT_TRUE(InitLibrary());
  LogCapture capture;
  EXPECT_FALSE(InitLibrary());
  const auto vecRecords = capture.Records();
  ASSERT_EQ(vecRecords.size(), 2u);
  EXPECT_EQ(vecRecords[0].strText, "Tried to register a second child parser for element enumDef");
  EXPECT_EQ(vecRecords[0].strSource, "Virizorave");
  EXPECT_EQ(vecRecords[0].strFunction, "CXMLEltParse_keltor::RegisterChildParser");
  EXPECT_EQ(vecRecords[0].strFile, "CXMLEltParse_keltor");
  EXPECT_EQ(vecRecords[1].strText, "Call CXMLEltParse_keltor_enumDef::REGDATA.Register() failed");
  EXPECT_EQ(vecRecords[1].strSource, "Verification");
  EXPECT_EQ(vecRecords[1].strFunction, "keltor::virizorave::InitLibrary");
  EXPECT_EQ(vecRecords[1].strFile, "virizorave_library");
  EXPECT_EQ(SortedNames(CXMLEltParse_keltor::GetChildParserRegistry()), kKeltorChildren);
}

TEST_F(VirizoraveLibraryTest, CleanupEmptiesBothRegistriesSoInitWorksAgain) {
  ASSERT_TRUE(InitLibrary());
  // A child a module added later goes too.
  static CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_propertyDef> s_goDef("goDef");
  ASSERT_TRUE(s_goDef.Register());
  EXPECT_TRUE(CleanupLibrary());
  EXPECT_TRUE(CXMLEltParse_keltor::GetChildParserRegistry().empty());
  EXPECT_TRUE(CXMLEltParse_keltor_objectDef::GetChildParserRegistry().empty());
  EXPECT_TRUE(InitLibrary());
}

TEST_F(VirizoraveLibraryTest, FailureAtRowNineKeepsTheRowsBeforeAndSkipsRowTen) {
  ASSERT_TRUE(CXMLEltParse_keltor_objectDef_propertyDef::REGDATA.Register());
  LogCapture capture;
  EXPECT_FALSE(InitLibrary());
  EXPECT_TRUE(capture.Contains("Call CXMLEltParse_keltor_objectDef_propertyDef::REGDATA.Register() failed"));
  EXPECT_EQ(SortedNames(CXMLEltParse_keltor::GetChildParserRegistry()), kKeltorChildren);
  EXPECT_EQ(SortedNames(CXMLEltParse_keltor_objectDef::GetChildParserRegistry()),
            (std::vector<std::string>{"propertyAlias", "propertyDef"}));
}

TEST_F(VirizoraveLibraryTest, NullRecordIsRefused) {
  LogCapture capture;
  EXPECT_FALSE(CXMLEltParse_keltor::RegisterChildParser("enumDef", nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL pRegData"));
  EXPECT_TRUE(CXMLEltParse_keltor::GetChildParserRegistry().empty());
}
