// Object definitions in script documents: value attributes, replication rules and their refusals.
#include "virizorave/modules/CXMLEltParse_keltor_objectDef.h"

#include <gtest/gtest.h>

#include "virizorave/tests/modules/ScriptDocumentTestSupport.h"

namespace zt::test {
namespace {

using ObjectDefDocumentTest = ScriptDocumentTestBase;

TEST_F(ObjectDefDocumentTest, Refusals) {
  struct Case {
    const char* szDef;
    const char* szMessage;
  };
  const Case arrCases[] = {
      {R"(<propertyDef name="p" value="1" default="2"/>)",
       "default attribute is not valid with other value attributes for element <propertyDef>"},
      {R"(<propertyDef name="p" from="q" value="1"/>)",
       "value attribute is not valid with other value attributes for element <propertyDef>"},
      {R"(<propertyDef name="p" value="1" from="q"/>)",
       "from attribute is not valid with other value attributes for element <propertyDef>"},
      {"<propertyDef name=\"p\" value=\"1\">\n</propertyDef>",
       "Got character data value for propertyDef 'p' that had an attribute giving a value in objectDef of type 'T'"},
      {R"(<replicationRule when="x">true</replicationRule>)",
       "Passed in attributes to <replicationRule> which accepts no attributes."},
      {R"(<propertyAlias/>)", "<propertyAlias> missing required attribute 'alias'."},
      {R"(<foo/>)", "<foo> is not a valid child of <objectDef>"},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szDef);
    LogCapture capture;
    EXPECT_FALSE(ReadDocument(std::string(R"(<keltor><objectDef type="T">)") + c.szDef + "</objectDef></keltor>"));
    EXPECT_TRUE(capture.Contains(c.szMessage)) << ::testing::PrintToString(capture.Texts());
  }
}

TEST_F(ObjectDefDocumentTest, ASecondReplicationRuleIsReportedAndParsingGoesOn) {
  LogCapture capture;
  ReadDocument(R"(<keltor><objectDef type="T"><replicationRule>true</replicationRule>)"
               R"(<replicationRule>false</replicationRule><propertyDef name=")");
  EXPECT_TRUE(capture.Contains("Object already has a replication rule"));
  EXPECT_FALSE(capture.Contains("Failed to handle end of <replicationRule>"));
}

}  // namespace
}  // namespace zt::test
