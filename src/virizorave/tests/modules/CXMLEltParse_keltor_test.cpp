// The root element of module script documents and its simple children: what the root refuses,
// the registry of its children, the platform filter of top-level objects, enumerations, format
// strings and string tables.
#include "virizorave/modules/CXMLEltParse_keltor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CXMLEltParse_PlatformFilter.h"
#include "virizorave/objects/CEnum.h"
#include "virizorave/objects/CNameSpaceNameTable.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/tests/modules/ScriptDocumentTestSupport.h"
#include "virizorave/values/CKVFormatString.h"

namespace zt::test {
namespace {

class KeltorDocumentTest : public ScriptDocumentTestBase {
 protected:
  std::shared_ptr<CEnum> FindEnum(const char* szName) {
    const int32_t nEnumID = m_pNameSpace->GetNameTable(2)->LookupID(Str(szName).get());
    return nEnumID < 0 ? nullptr : m_pNameSpace->GetObjectManager()->GetEnum(nEnumID);
  }
};

TEST_F(KeltorDocumentTest, RootRefusesAttributesAndUnregisteredChildren) {
  {
    LogCapture capture;
    EXPECT_FALSE(ReadDocument(R"(<keltor a="1"/>)"));
    EXPECT_TRUE(capture.Contains("Some attributes specified for <keltor> that takes no attributes."));
  }
  {
    LogCapture capture;
    EXPECT_FALSE(ReadDocument("<keltor><foo/></keltor>"));
    EXPECT_TRUE(capture.Contains("<foo> is not a valid child of <keltor>"));
  }
  // Element names compare with their letter case.
  LogCapture capture;
  EXPECT_FALSE(ReadDocument(R"(<keltor><EnumDef name="E"/></keltor>)"));
  EXPECT_TRUE(capture.Contains("<EnumDef> is not a valid child of <keltor>"));
}

TEST_F(KeltorDocumentTest, SkippingObjectInstancesConsumesObjectsButStillRefusesUnknownNames) {
  EXPECT_TRUE(ReadDocument(R"(<keltor><object bogus="1"><foo><bar/></foo></object></keltor>)", 0, true));
  LogCapture capture;
  EXPECT_FALSE(ReadDocument("<keltor><foo/></keltor>", 0, true));
  EXPECT_TRUE(capture.Contains("<foo> is not a valid child of <keltor>"));
}

TEST_F(KeltorDocumentTest, ASecondParserForARegisteredNameIsRefusedAndTheFirstStays) {
  auto& rRegistry = CXMLEltParse_keltor::GetChildParserRegistry();
  ASSERT_EQ(rRegistry.count("object"), 1u);
  auto* pFirst = rRegistry.at("object");
  CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_string> objSecond("object");
  LogCapture capture;
  EXPECT_FALSE(objSecond.Register());
  EXPECT_TRUE(capture.Contains("Tried to register a second child parser for element object"));
  EXPECT_EQ(rRegistry.at("object"), pFirst);
}

// A top-level object whose platform list does not name this platform is consumed whole, even an
// invalid child; one that is read refuses that child.
TEST_F(KeltorDocumentTest, PlatformFilterOfTopLevelObjects) {
  struct Case {
    const char* szPlatform;
    bool bRead;
  };
  const Case arrCases[] = {
      {"win32", true},          {"linux,win32", true},  {"win32,linux", true}, {"linux, win32", false},
      {"win32 ", false},        {"linux", false},       {"WIN32", false},      {",", false},
      {"", true},  // an empty list does not filter
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szPlatform);
    const std::string strDoc =
        std::string(R"(<keltor><object name="o" type="T" platform=")") + c.szPlatform + R"("><foo/></object></keltor>)";
    LogCapture capture;
    EXPECT_EQ(ReadDocument(strDoc), !c.bRead);
    EXPECT_EQ(capture.Contains("<foo> is not a valid child of <object>"), c.bRead);
  }
}

TEST(XMLPlatformListTest, PiecesAreComparedUntrimmedAndEmptyPiecesAreKept) {
  EXPECT_TRUE(XMLPlatformListNames("a,,win32", "win32"));
  EXPECT_TRUE(XMLPlatformListNames("a,", ""));
  EXPECT_FALSE(XMLPlatformListNames("a,b", ""));
  EXPECT_FALSE(XMLPlatformListNames(" win32", "win32"));
}

TEST_F(KeltorDocumentTest, EnumerationValuesAreNumberedInDocumentOrder) {
  ASSERT_TRUE(ReadDocument(R"(<keltor><enumDef name="E"><value name="a"/><value name="b"/>)"
                           R"(<value name="a"/></enumDef></keltor>)",
                           3));
  std::shared_ptr<CEnum> spEnum = FindEnum("E");
  ASSERT_NE(spEnum, nullptr);
  ASSERT_EQ(spEnum->GetNumValues(), 3);
  EXPECT_STREQ(spEnum->GetValue(0)->CStr(), "a");
  EXPECT_STREQ(spEnum->GetValue(1)->CStr(), "b");
  EXPECT_EQ(spEnum->GetValue(2), spEnum->GetValue(0));
}

TEST_F(KeltorDocumentTest, EnumerationRefusals) {
  struct Case {
    const char* szDoc;
    const char* szMessage;
  };
  const Case arrCases[] = {
      {"<keltor><enumDef/></keltor>", "<enumDef> missing required attribute 'name'."},
      {R"(<keltor><enumDef name="E" foo="x"/></keltor>)", "Unknown attribute foo for element <enumDef>"},
      {R"(<keltor><enumDef name="E"><item/></enumDef></keltor>)", "<item> is not a valid child of <enumDef>"},
      {R"(<keltor><enumDef name="E"><value/></enumDef></keltor>)", "<value> missing required attribute 'name'."},
      {R"(<keltor><enumDef name="E"><value name="a"><x/></value></enumDef></keltor>)",
       "<value> does not support child elements."},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szDoc);
    LogCapture capture;
    EXPECT_FALSE(ReadDocument(c.szDoc));
    EXPECT_TRUE(capture.Contains(c.szMessage));
  }
  EXPECT_EQ(FindEnum("E"), nullptr);  // an enumeration reaches the name space only at its end tag
}

TEST_F(KeltorDocumentTest, FormatStringsAndStringEntriesReachTheModuleValue) {
  ASSERT_TRUE(ReadDocument(R"(<keltor><formatString id="fmt.a" value="%d &amp; %s"/>)"
                           R"(<string id="names.k"/></keltor>)"));
  CKVModule* lvModule = m_pNameSpace->GetKeltorValue();
  ASSERT_NE(lvModule, nullptr);
  KeltorValuePtr lvFmt = keltor::GetPropValue(lvModule, Str("fmt").get());
  ASSERT_TRUE(lvFmt);
  EXPECT_NE(KeltorCast<CKVFormatString>(keltor::GetPropValue(lvFmt.get(), Str("a").get()).get()), nullptr);
  KeltorValuePtr lvNames = keltor::GetPropValue(lvModule, Str("names").get());
  ASSERT_TRUE(lvNames);
  EXPECT_EQ(keltor::GetPropValue(lvNames.get(), Str("k").get()).get(), Str("").get());

  // The module refuses a second entry of one path; the document names it.
  LogCapture capture;
  EXPECT_FALSE(ReadDocument(R"(<keltor><string id="names.k" value="x"/></keltor>)"));
  EXPECT_TRUE(capture.Contains("Failed to add string entry \"names.k\" - \"x\"."));
}

TEST_F(KeltorDocumentTest, FormatStringAndStringRefusals) {
  struct Case {
    const char* szDoc;
    const char* szMessage;
  };
  const Case arrCases[] = {
      {R"(<keltor><formatString id="" value="v"/></keltor>)", "<formatString> missing required attribute 'id'."},
      {R"(<keltor><string value="v"/></keltor>)", "<string> missing required attribute 'id'."},
      {R"(<keltor><string id="k" lang="en"/></keltor>)", "Unknown attribute lang for element <string>"},
      {R"(<keltor><string id="k"><b/></string></keltor>)", "<string> does not support child elements."},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szDoc);
    LogCapture capture;
    EXPECT_FALSE(ReadDocument(c.szDoc));
    EXPECT_TRUE(capture.Contains(c.szMessage));
  }
}

}  // namespace
}  // namespace zt::test
