// Top-level `template` elements: they reach the module's template table at their end tags, with
// their contents, and their refusals keep a failed template out of the table.
#include "virizorave/modules/CXMLEltParse_keltor_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/modules/CTemplateTable.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/tests/modules/ScriptDocumentTestSupport.h"

namespace zt::test {
namespace {

class TemplateElementTest : public ScriptDocumentTestBase {
 protected:
  // "type:name" of each pending template, in arrival order.
  std::vector<std::string> PendingNames() {
    std::vector<std::string> vec;
    for (const CTemplateProcessData& rData : m_pNameSpace->GetTemplateTable()->GetPendingTemplates()) {
      KeltorPtr<CBlueprintObject> lvBlueprint = rData.GetBlueprint();
      vec.push_back(std::string(CKVString::CStr(lvBlueprint->GetTypeName())) + ":" +
                    CKVString::CStr(lvBlueprint->GetName()));
    }
    return vec;
  }
};

using Names_t = std::vector<std::string>;

TEST_F(TemplateElementTest, TemplatesJoinTheTableInDocumentOrderWithTheirContents) {
  // Fed a few bytes at a time, so that start tags and attribute values straddle the pieces.
  ASSERT_TRUE(ReadDocument(R"(<keltor><template name="small" type="Crate"><property name="n" value="1"/>)"
                           R"(<object type="Lid" name="lid"/><proto name="P"/></template>)"
                           R"(<object name="o" type="Crate"/><template type="Crate" name="big"/></keltor>)",
                           5));
  EXPECT_EQ(PendingNames(), (Names_t{"Crate:small", "Crate:big"}));  // the object went elsewhere
  KeltorPtr<CBlueprintObject> lvSmall = m_pNameSpace->GetTemplateTable()->GetPendingTemplates()[0].GetBlueprint();
  EXPECT_EQ(lvSmall->GetNameKind(), CBlueprintObject::NAME_TEMPLATE);
  EXPECT_EQ(lvSmall->GetID(), nullptr);
  EXPECT_STREQ(CKVString::CStr(lvSmall->GetResourceName()), "doc.xml");
  ASSERT_EQ(lvSmall->GetNumProperties(), 1);
  EXPECT_STREQ(lvSmall->GetProperty(0)->GetValueText()->CStr(), "1");
  ASSERT_EQ(lvSmall->GetNumSubObjects(), 1);
  EXPECT_STREQ(lvSmall->GetSubObject(0)->GetTypeName()->CStr(), "Lid");
  EXPECT_EQ(lvSmall->GetNumProtos(), 1);
}

// The first template of each document ends before the failing one starts, so it stays.
TEST_F(TemplateElementTest, RefusalsKeepTheFailedTemplateOutOfTheTable) {
  struct Case {
    const char* szTemplate;
    const char* szMessage;
  };
  const Case arrCases[] = {
      {R"(<template type="T"/>)", "<template> missing required attribute 'name'."},
      {"<template/>", "<template> missing required attribute 'name'."},
      {R"(<template name="bad"/>)", "<template> missing required attribute 'type'."},
      {R"(<template name="bad" type="T" id="7"/>)", "Unknown attribute id for element <template>"},
      {R"(<template name="bad" type="T" platform="win32"/>)", "Unknown attribute platform for element <template>"},
      {R"(<template name="bad" type="T"><foo/></template>)", "<foo> is not a valid child of <template>"},
      {R"(<template name="bad" type="T"><property name="p" value="1"><x/></property></template>)",
       "Got child element for property 'p' that had an attribute giving a value in object named 'bad' of type 'T'"},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szTemplate);
    ASSERT_TRUE(m_pNameSpace->GetTemplateTable()->ClearTable());
    LogCapture capture;
    EXPECT_FALSE(ReadDocument(std::string(R"(<keltor><template name="good" type="T"/>)") + c.szTemplate + "</keltor>"));
    EXPECT_TRUE(capture.Contains(c.szMessage));
    EXPECT_EQ(PendingNames(), (Names_t{"T:good"}));
  }
  // Only the missing name is reported when both are missing.
  LogCapture capture;
  EXPECT_FALSE(ReadDocument("<keltor><template/></keltor>"));
  EXPECT_FALSE(capture.Contains("missing required attribute 'type'"));
}

TEST_F(TemplateElementTest, ATableThatNoLongerReadsTemplatesFailsTheElementNamingIt) {
  ASSERT_TRUE(m_pNameSpace->GetTemplateTable()->ProcessTemplateNames());  // nothing pending: names done
  LogCapture capture;
  EXPECT_FALSE(ReadDocument(R"(<keltor><template name="late" type="T"/></keltor>)"));
  const std::string strExpected = "Failed to add template of type 'T' named 'late' to name space " +
                                  std::to_string(m_pNameSpace->m_nModuleID) + " " + m_pNameSpace->GetNameCStr();
  EXPECT_TRUE(capture.Contains(strExpected.c_str()));
  EXPECT_TRUE(PendingNames().empty());
}

}  // namespace
}  // namespace zt::test
