// Object content, as every element that holds it reads it: properties (literal, reference, query,
// content with embedded objects), nested objects, prototypes and scripts, and their refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/modules/CKeltorXMLEltParse_WellFormed.h"
#include "virizorave/modules/CXMLEltParse_objectInst_object.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/tests/modules/ScriptDocumentTestSupport.h"
#include "virizorave/values/CKVScriptSource.h"

namespace zt::test {
namespace {

// A document root that reads its one element as a nested object of a holder blueprint.
class TObjectContentRoot : public CXMLEltParse {
 public:
  TObjectContentRoot(CNameSpace* pNameSpace, CBlueprintObject* lvHolder)
      : CXMLEltParse("", nullptr, pNameSpace), m_lvHolder(lvHolder) {}
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* /*szName*/) override {
    return CXMLEltParse_objectInst_object::Create(m_lvHolder, shared_from_this(), GetNameSpace());
  }

 private:
  CBlueprintObject* m_lvHolder;
};

class ObjectContentTest : public ScriptDocumentTestBase {
 protected:
  // The object the document's root element describes, or null when the document failed.
  KeltorPtr<CBlueprintObject> Read(std::string_view svDoc, std::size_t nPiece = 0) {
    KeltorPtr<CBlueprintObject> lvHolder = CBlueprintObject::Create(
        m_pPool, Str("h.xml").get(), Str("Holder").get(), CBlueprintObject::NAME_NONE, nullptr, nullptr,
        CBlueprintObject::CONSTRUCT_NONE, nullptr, 1, 1, CBlueprintObject::OVERRIDE_DEFAULT);
    CKeltorXMLParser objParser(m_pPool, std::make_shared<TObjectContentRoot>(m_pNameSpace, lvHolder.get()));
    if (!FeedXMLDocument(objParser, m_pPool, "doc.xml", svDoc, nPiece ? nPiece : svDoc.size() + 1)) return nullptr;
    if (lvHolder->GetNumSubObjects() != 1) return nullptr;
    return KeltorPtr<CBlueprintObject>(lvHolder->GetSubObject(0));
  }

  // The pieces of a script source: strings as their text, blueprints as "<type>".
  static std::vector<std::string> Pieces(CKeltorValue* lvSource) {
    std::vector<std::string> vec;
    auto* lvScriptSource = KeltorCast<CKVScriptSource>(lvSource);
    if (!lvScriptSource) return {"(not a script source)"};
    CKVIndexedList* lvList = lvScriptSource->GetSourceList();
    for (int32_t i = 0; i < lvList->GetSizeImpl(); ++i) {
      KeltorValuePtr lvItem = lvList->GetIndexedValueImpl(i);
      if (auto* lvStr = KeltorCast<CKVString>(lvItem.get())) {
        vec.emplace_back(lvStr->CStr());
      } else if (auto* lvObj = KeltorCast<CBlueprintObject>(lvItem.get())) {
        vec.push_back(std::string("<") + CKVString::CStr(lvObj->GetTypeName()) + ">");
      }
    }
    return vec;
  }
};

using Pieces_t = std::vector<std::string>;

TEST_F(ObjectContentTest, NamespacedPrefixedAndPlainDocumentsReadAlike) {
  const char* arrDocs[] = {
      R"(<object xmlns="urn:k" type="T" name="n"><property name="p" value="1"/><proto name="P"/></object>)",
      R"(<k:object xmlns:k="urn:k" type="T" name="n"><k:property name="p" value="1"/><k:proto name="P"/></k:object>)",
      R"(<object type="T" name="n"><property name="p" value="1"/><proto name="P"/></object>)",
  };
  for (const char* szDoc : arrDocs) {
    SCOPED_TRACE(szDoc);
    KeltorPtr<CBlueprintObject> lvObj = Read(szDoc);
    ASSERT_TRUE(lvObj);
    EXPECT_STREQ(lvObj->GetTypeName()->CStr(), "T");
    EXPECT_STREQ(lvObj->GetName()->CStr(), "n");
    ASSERT_EQ(lvObj->GetNumProperties(), 1);
    EXPECT_EQ(lvObj->GetProperty(0)->GetKind(), CBlueprintProperty::KIND_VALUE);
    EXPECT_STREQ(lvObj->GetProperty(0)->GetValueText()->CStr(), "1");
    ASSERT_EQ(lvObj->GetNumProtos(), 1);
    EXPECT_STREQ(lvObj->GetProto(0)->CStr(), "P");
  }
}

TEST_F(ObjectContentTest, PropertyValuesByKind) {
  KeltorPtr<CBlueprintObject> lvObj = Read(
      R"(<object type="T" name="n"><property name="v" value="1"/><property name="r" ref="#m/x"/>)"
      R"(<property name="q" from="b"/><property name="s"> </property>)"
      R"(<property name="c">a + <object type="U"/> + b</property></object>)",
      1);
  ASSERT_TRUE(lvObj);
  ASSERT_EQ(lvObj->GetNumProperties(), 5);
  EXPECT_EQ(lvObj->GetProperty(1)->GetKind(), CBlueprintProperty::KIND_REFERENCE);
  EXPECT_EQ(lvObj->GetProperty(1)->GetQuerySource(), nullptr);
  EXPECT_EQ(lvObj->GetProperty(2)->GetKind(), CBlueprintProperty::KIND_QUERY);
  EXPECT_EQ(Pieces(lvObj->GetProperty(2)->GetQuerySource()), (Pieces_t{"b"}));
  // One blank is content: a query script holding it.
  EXPECT_EQ(Pieces(lvObj->GetProperty(3)->GetQuerySource()), (Pieces_t{" "}));
  // Fed byte by byte, text runs still arrive whole, around the embedded object.
  EXPECT_EQ(Pieces(lvObj->GetProperty(4)->GetQuerySource()), (Pieces_t{"a + ", "<U>", " + b"}));
}

TEST_F(ObjectContentTest, ScriptsKeepTextAndObjectsInOrder) {
  KeltorPtr<CBlueprintObject> lvObj =
      Read(R"(<object type="T" name="n"><script type="application/x-keltor-query">a&amp;b)"
           R"(<object type="B" subTypeFrom="q"><property name="p" value="1"/></object>c</script></object>)",
           2);
  ASSERT_TRUE(lvObj);
  ASSERT_EQ(lvObj->GetNumScripts(), 1);
  std::shared_ptr<CBlueprintScript> spScript = lvObj->GetScript(0);
  EXPECT_STREQ(spScript->GetTypeName()->CStr(), "application/x-keltor-query");
  EXPECT_STREQ(spScript->GetResourceName()->CStr(), "doc.xml");
  EXPECT_EQ(Pieces(spScript->GetSource()), (Pieces_t{"a&b", "<B>", "c"}));
  auto* lvEmbedded = KeltorCast<CBlueprintObject>(
      KeltorCast<CKVScriptSource>(spScript->GetSource())->GetSourceList()->GetIndexedValueImpl(1).get());
  ASSERT_NE(lvEmbedded, nullptr);
  EXPECT_EQ(lvEmbedded->GetConstructType(), CBlueprintObject::CONSTRUCT_SUB_TYPE_FROM);
  EXPECT_STREQ(lvEmbedded->GetConstructText()->CStr(), "q");
  EXPECT_EQ(lvEmbedded->GetNumProperties(), 1);  // complete before it entered the source
}

TEST_F(ObjectContentTest, NestedObjectsRecordConstructAndOverride) {
  KeltorPtr<CBlueprintObject> lvObj =
      Read(R"(<object type="T" name="n"><object type="C" name="kid" tiedTo="q" overrideBehavior="extend"/>)"
           R"(<object type="C" name="other" platform="linux"><anything goes="here"/></object></object>)");
  ASSERT_TRUE(lvObj);
  ASSERT_EQ(lvObj->GetNumSubObjects(), 1);
  CBlueprintObject* lvKid = lvObj->GetSubObject(0);
  EXPECT_EQ(lvKid->GetNameKind(), CBlueprintObject::NAME_PARENT_PROPERTY);
  EXPECT_EQ(lvKid->GetConstructType(), CBlueprintObject::CONSTRUCT_TIED_TO);
  EXPECT_EQ(lvKid->GetOverrideBehavior(), CBlueprintObject::OVERRIDE_EXTEND);
}

TEST_F(ObjectContentTest, Refusals) {
  struct Case {
    const char* szContent;
    const char* szMessage;
  };
  const Case arrCases[] = {
      {R"(<property name="p"></property>)", "Got no value for property 'p' in object named 'n' of type 'T'"},
      {"<property name=\"p\" value=\"1\">\n</property>",
       "Got character data value for property 'p' that had an attribute giving a value in object named 'n' of type "
       "'T'"},
      {R"(<property name="p" from="q"><object type="U"/></property>)",
       "Got child element for property 'p' that had an attribute giving a value in object named 'n' of type 'T'"},
      {R"(<property name="p" value="1" ref="x"/>)", "ref attribute is not valid with other value attributes for element <property>"},
      {R"(<property name="p" from="q" value="1"/>)", "value attribute is not valid with other value attributes for element <property>"},
      {R"(<property value="1"/>)", "<property> missing required attribute 'name'."},
      {R"(<property name="p"><foo/></property>)", "<foo> is not a valid child of <property>"},
      {R"(<object type="C" overrideBehavior="Replace" name="k"/>)",
       "Got invalid value 'Replace' for attribute 'overrideBehavior' in <object>"},
      {R"(<object type="C"/>)", "<object> missing required attribute 'name'"},
      {R"(<object name="k"/>)", "<object> missing required attribute 'type'."},
      {R"(<object type="C" name="k" tiedTo="a" subTypeFrom="b"/>)",
       "Got second construct attribute 'subTypeFrom' for element <object>.  Must have at most one of 'tiedTo', "
       "'existsWhile', and 'subTypeFrom'"},
      {R"(<object type="C" platform="linux"/>)", "<object> missing required attribute 'name'"},
      {R"(<proto name="P"><x/></proto>)", "<proto> does not support child elements."},
      {R"(<script>x</script>)", "<script> missing required attribute 'type'."},
      {R"(<script type="t"><object type="U" name="n"/></script>)", "Unknown attribute name for element <object>"},
      {R"(<bogus/>)", "<bogus> is not a valid child of <object>"},
  };
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.szContent);
    LogCapture capture;
    EXPECT_FALSE(Read(std::string(R"(<object type="T" name="n">)") + c.szContent + "</object>"));
    EXPECT_TRUE(capture.Contains(c.szMessage)) << ::testing::PrintToString(capture.Texts());
  }
}

TEST_F(ObjectContentTest, PropertiesForOtherPlatformsAreConsumedUnread) {
  KeltorPtr<CBlueprintObject> lvObj = Read(
      R"(<object type="T" name="n"><property platform="linux">text<foo/></property>)"
      R"(<property name="p" platform="x,win32" value="1"/></object>)");
  ASSERT_TRUE(lvObj);
  EXPECT_EQ(lvObj->GetNumProperties(), 1);
}

}  // namespace
}  // namespace zt::test
