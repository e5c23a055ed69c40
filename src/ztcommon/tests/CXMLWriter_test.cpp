#include "ztcommon/CXMLWriter.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "ztcommon/DataPipeline.h"

using zt::test::LogCapture;

namespace {

class StringConsumer : public CDataConsumerWithSimpleBuffer {
 public:
  uint64_t GetBytesConsumed() override { return m_str.size(); }
  bool ConsumeData(const void* pvData, uint32_t byteCount) override {
    if (m_bFail) return false;
    m_str.append(static_cast<const char*>(pvData), byteCount);
    return true;
  }
  std::string m_str;
  bool m_bFail = false;
};

struct XmlDocDeleter {
  void operator()(xmlDoc* pDoc) const { xmlFreeDoc(pDoc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocDeleter>;

XmlDoc Parse(const std::string& str) {
  return XmlDoc(xmlReadMemory(str.data(), static_cast<int>(str.size()), "test.xml", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

std::string Content(xmlNode* pNode) {
  xmlChar* psz = xmlNodeGetContent(pNode);
  std::string str(psz ? reinterpret_cast<const char*>(psz) : "");
  xmlFree(psz);
  return str;
}

xmlNode* FirstChild(xmlNode* pParent, xmlElementType type) {
  for (xmlNode* p = pParent->children; p; p = p->next)
    if (p->type == type) return p;
  return nullptr;
}

std::vector<std::string> Errors(const CXMLWriter& writer) {
  std::vector<std::string> vec;
  for (const auto& str : writer.GetErrors()) vec.push_back(str.ToStd());
  return vec;
}

constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

}  // namespace

TEST(XMLWriter, SmallDocumentByteForByte) {
  StringConsumer output;
  CXMLWriter writer("\t");
  writer.StartDocument(&output);
  writer.StartElement("a");
  writer.WriteElement("b", {{"x", "1"}});
  writer.EndElement();
  writer.EndDocument();
  EXPECT_EQ(output.m_str, std::string(kDecl) + "<a>\n\t<b x=\"1\"/>\n</a>\n");
  EXPECT_TRUE(writer.GetErrors().empty());
}

TEST(XMLWriter, ElementsNamespacesTextAndExtraIndent) {
  StringConsumer output;
  CXMLWriter writer("  ");
  writer.StartDocument(&output);
  writer.StartElement("root", {{"v", "1.0"}, {"n", "a&b"}}, "urn:x");
  writer.WriteElement("t", {}, "x < y & z");
  writer.IncreaseIndent();
  writer.WriteElement("u", {}, "", "urn:y");
  writer.DecreaseIndent();
  writer.WriteLine("<raw>&amp;</raw>");
  writer.EndElement();
  writer.EndDocument();
  EXPECT_EQ(output.m_str, std::string(kDecl) +
                              "<root xmlns=\"urn:x\" v=\"1.0\" n=\"a&amp;b\">\n"
                              "  <t>x &lt; y &amp; z</t>\n"
                              "    <u xmlns=\"urn:y\"/>\n"
                              "  <raw>&amp;</raw>\n"
                              "</root>\n");
  EXPECT_NE(Parse(output.m_str), nullptr);
}

TEST(XMLWriter, EscapingTables) {
  const struct {
    std::string strIn;
    std::string strText;
    std::string strAttr;
  } cases[] = {
      {"plain", "plain", "plain"},
      {"a<b>&c", "a&lt;b&gt;&amp;c", "a&lt;b&gt;&amp;c"},
      {"&lt;", "&amp;lt;", "&amp;lt;"},
      {"say \"hi\"", "say \"hi\"", "say &quot;hi&quot;"},
      {"\t\n\r", "\t\n\r", "&#9;&#10;&#13;"},
      {"\x7F\xC3\xA9'", "\x7F\xC3\xA9'", "\x7F\xC3\xA9'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CXMLWriter::EscapeText(c.strIn).ToStd(), c.strText) << c.strIn;
    EXPECT_EQ(CXMLWriter::EscapeForDQAttrValue(c.strIn).ToStd(), c.strAttr) << c.strIn;
  }
}

TEST(XMLWriter, ControlCharactersInAttributesAreDroppedWithAWarningEach) {
  const struct {
    std::string strIn;
    std::string strOut;
    std::vector<std::string> vecWarnings;
  } cases[] = {
      {"\"\t\x01", "&quot;&#9;", {"Control character 0x01 discarded (no valid xml encoding)"}},
      {"a\x02\x02z", "az",
       {"Control character 0x02 discarded (no valid xml encoding)",
        "Control character 0x02 discarded (no valid xml encoding)"}},
      {"\x1f\x01", "",
       {"Control character 0x01 discarded (no valid xml encoding)",
        "Control character 0x1f discarded (no valid xml encoding)"}},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    EXPECT_EQ(CXMLWriter::EscapeForDQAttrValue(c.strIn).ToStd(), c.strOut);
    EXPECT_EQ(capture.Texts(), c.vecWarnings);
    for (const auto& record : capture.Records()) {
      EXPECT_EQ(record.strFunction, "CXMLWriter::EscapeForDQAttrValue");
      EXPECT_EQ(record.strSource, "ZT Common");
      EXPECT_EQ(record.nLevel, 4);
    }
  }
  // Below warning level nothing is logged, and the character still goes.
  LogCapture capture;
  zt::test::ScopedLogLevel quiet(GetZTCommonLogSource(), 3);
  EXPECT_EQ(CXMLWriter::EscapeForDQAttrValue("a\x05"), "a");
  EXPECT_TRUE(capture.Records().empty());
  EXPECT_EQ(CXMLWriter::EscapeText("a\x05"), "a\xEF\xBF\xBD");
}

// U+FFFD, which stands in for whatever XML 1.0 cannot carry.
#define REPL "\xEF\xBF\xBD"

TEST(XMLWriter, BytesXmlCannotCarryBecomeReplacementCharacters) {
  const struct {
    const char* szName;
    std::string strIn;
    std::string strOut;
  } cases[] = {
      {"zero byte in the middle", std::string("a\0b", 3), "a" REPL "b"},
      {"zero byte at the end", std::string("a\0", 2), "a" REPL},
      {"byte that starts nothing", "a\xFF\xFEz", "a" REPL REPL "z"},
      {"lone continuation byte", "\x80", REPL},
      {"overlong slash", "\xC0\xAF", REPL REPL},
      {"overlong three-byte", "\xE0\x80\xAF", REPL REPL REPL},
      {"surrogate", "\xED\xA0\x80", REPL REPL REPL},
      {"above U+10FFFF", "\xF4\x90\x80\x80", REPL REPL REPL REPL},
      {"cut sequence at the end", "x\xE2\x82", "x" REPL REPL},
      {"cut sequence before markup", "\xE2\x82<", REPL REPL "&lt;"},
      {"noncharacters U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", REPL REPL},
      {"valid characters pass", "\x7F\xC2\x80\xE2\x82\xAC\xF0\x9F\x98\x80" REPL,
       "\x7F\xC2\x80\xE2\x82\xAC\xF0\x9F\x98\x80" REPL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(CXMLWriter::EscapeText(c.strIn).ToStd(), c.strOut);
    EXPECT_EQ(CXMLWriter::EscapeForDQAttrValue(c.strIn).ToStd(), c.strOut);
  }
  // In text, control characters are replaced too; attribute values drop them (tested above).
  EXPECT_EQ(CXMLWriter::EscapeText(std::string("a\x01\x0B\x1F", 4)).ToStd(), "a" REPL REPL REPL);
}

// Every writing path gets the same bytes; the document must parse and nothing after the bad bytes
// may go missing.
TEST(XMLWriter, AnyTextGivesADocumentThatParsesWhole) {
  const std::string strBad("a\x01" "b\x0B" "c\0" "d\xFF" "e", 9);
  const std::string strTextBack = "a" REPL "b" REPL "c" REPL "d" REPL "e";
  // In an attribute value the control characters go, as they always have; the rest is replaced.
  const std::string strAttrBack = "abc" REPL "d" REPL "e";
  StringConsumer output;
  CXMLWriter writer("\t");
  LogCapture capture;
  writer.StartDocument(&output);
  writer.StartElement("root", {{"v", strBad}, {"w", "after"}});
  writer.WriteElement("t", {{"v", strBad}}, strBad);
  writer.WriteComment(strBad);
  writer.WriteLine("<raw>" + strBad + "</raw>");
  writer.StartElement("text");
  writer.WriteText(strBad + "\n" + strBad);
  writer.EndElement();
  writer.StartCDataElement();
  writer.WriteText(strBad);
  writer.EndCDataElement();
  writer.WriteElement("last", {{"x", "1"}}, "tail");
  writer.EndElement();
  writer.EndDocument();
  ASSERT_TRUE(writer.GetErrors().empty());
  EXPECT_EQ(capture.Count("Control character 0x01 discarded (no valid xml encoding)"), 2u);
  EXPECT_EQ(capture.Count("Control character 0x0b discarded (no valid xml encoding)"), 2u);

  XmlDoc doc = Parse(output.m_str);
  ASSERT_NE(doc, nullptr) << output.m_str;
  xmlNode* pRoot = xmlDocGetRootElement(doc.get());
  const auto Prop = [](xmlNode* pNode, const char* szName) {
    xmlChar* psz = xmlGetProp(pNode, BAD_CAST szName);
    std::string str(psz ? reinterpret_cast<const char*>(psz) : "<missing>");
    xmlFree(psz);
    return str;
  };
  EXPECT_EQ(Prop(pRoot, "v"), strAttrBack);
  EXPECT_EQ(Prop(pRoot, "w"), "after");
  std::vector<std::pair<std::string, std::string>> vecChildren;
  for (xmlNode* p = pRoot->children; p; p = p->next)
    if (p->type == XML_ELEMENT_NODE || p->type == XML_COMMENT_NODE)
      vecChildren.emplace_back(p->type == XML_COMMENT_NODE ? "#comment" : reinterpret_cast<const char*>(p->name),
                               Content(p));
  EXPECT_EQ(vecChildren, (std::vector<std::pair<std::string, std::string>>{
                             {"t", strTextBack},
                             {"#comment", " " + strTextBack + " "},
                             {"raw", strTextBack},
                             {"text", "\n\t\t" + strTextBack + "\n\t\t" + strTextBack + "\n\t"},
                             {"script", "\n\t\t" + strTextBack + "\n\t"},
                             {"last", "tail"},
                         }));
  xmlNode* pT = FirstChild(pRoot, XML_ELEMENT_NODE);
  ASSERT_NE(pT, nullptr);
  EXPECT_EQ(Prop(pT, "v"), strAttrBack);
  xmlNode* pLast = pRoot->last;
  while (pLast && pLast->type != XML_ELEMENT_NODE) pLast = pLast->prev;
  ASSERT_NE(pLast, nullptr);
  EXPECT_EQ(Prop(pLast, "x"), "1");
}

TEST(XMLWriter, LongStartTagsSplitOnlyPast80Characters) {
  // <e a="..."> is the value's length plus 8 characters.
  const std::string strValue80(72, 'v');
  const std::string strValue81(73, 'v');
  StringConsumer output;
  CXMLWriter writer("\t");
  writer.StartDocument(&output);
  writer.StartElement("e", {{"a", strValue80}}, "", true);
  writer.StartElement("e", {{"a", strValue81}, {"b", "<"}}, "urn:n", true);
  writer.StartElement("e", {{"a", strValue81}}, "", false);
  writer.EndElement();
  writer.EndElement();
  writer.EndElement();
  writer.EndDocument();
  EXPECT_EQ(output.m_str, std::string(kDecl) + "<e a=\"" + strValue80 + "\">\n" +
                              "\t<e\n"
                              "\t\txmlns=\"urn:n\"\n"
                              "\t\ta=\"" + strValue81 + "\"\n" +
                              "\t\tb=\"&lt;\"\n"
                              "\t>\n"
                              "\t\t<e a=\"" + strValue81 + "\">\n" +
                              "\t\t</e>\n"
                              "\t</e>\n"
                              "</e>\n");
  EXPECT_NE(Parse(output.m_str), nullptr);
}

TEST(XMLWriter, MultiLineTextKeepsItsRelativeIndentation) {
  StringConsumer output;
  CXMLWriter writer("\t");
  writer.StartDocument(&output);
  writer.StartElement("a");
  writer.WriteText("  \n        if (x)\n            y();\n        z < 1;\n\t\n");
  writer.WriteText("one line");
  writer.WriteText(" \n\t\n");  // only blank lines: nothing
  writer.EndElement();
  writer.EndDocument();
  EXPECT_EQ(output.m_str, std::string(kDecl) +
                              "<a>\n"
                              "\tif (x)\n"
                              "\t    y();\n"
                              "\tz &lt; 1;\n"
                              "\tone line\n"
                              "</a>\n");
}

TEST(XMLWriter, CommentsOfOneAndSeveralLines) {
  StringConsumer output;
  CXMLWriter writer("\t");
  writer.StartDocument(&output);
  writer.StartElement("a");
  writer.WriteComment("x < y");
  writer.WriteComment("first\nsecond");
  writer.EndElement();
  writer.EndDocument();
  EXPECT_EQ(output.m_str, std::string(kDecl) +
                              "<a>\n"
                              "\t<!-- x < y -->\n"
                              "\t<!--\n"
                              "\t\tfirst\n"
                              "\t\tsecond\n"
                              "\t-->\n"
                              "</a>\n");
}

TEST(XMLWriter, CDataAndCommentsWithTheirTerminatorsStillParse) {
  const std::string strScript = "if (a[b[0]]>c) { x--; }\nreturn \"]]>\";";
  const std::string strComment = "a -- b ---> c -";
  StringConsumer output;
  CXMLWriter writer("");
  writer.StartDocument(&output);
  writer.StartElement("root");
  writer.WriteComment(strComment);
  writer.StartCDataElement({{"lang", "q"}});
  writer.WriteText(strScript);
  writer.EndCDataElement();
  writer.EndElement();
  writer.EndDocument();
  ASSERT_TRUE(writer.GetErrors().empty());

  XmlDoc doc = Parse(output.m_str);
  ASSERT_NE(doc, nullptr) << output.m_str;
  xmlNode* pRoot = xmlDocGetRootElement(doc.get());
  xmlNode* pComment = FirstChild(pRoot, XML_COMMENT_NODE);
  ASSERT_NE(pComment, nullptr);
  EXPECT_EQ(Content(pComment), " a - - b - - -> c - ");
  xmlNode* pScript = FirstChild(pRoot, XML_ELEMENT_NODE);
  ASSERT_NE(pScript, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(pScript->name), "script");
  // With an empty indent unit the section holds exactly a line feed, the text and a line feed.
  EXPECT_EQ(Content(pScript), "\n" + strScript + "\n");
}

TEST(XMLWriter, DocumentWithEveryAttributeCharacterReadsBack) {
  const std::string strValue = "tab\there\nnew \"quoted\" <&> 'single' \xC3\xA9";
  StringConsumer output;
  CXMLWriter writer("\t");
  writer.StartDocument(&output);
  writer.StartElement("root", {{"v", strValue}}, "", true);
  writer.WriteElement("child", {{"w", strValue}}, strValue);
  writer.EndElement();
  writer.EndDocument();
  XmlDoc doc = Parse(output.m_str);
  ASSERT_NE(doc, nullptr) << output.m_str;
  xmlNode* pRoot = xmlDocGetRootElement(doc.get());
  xmlChar* psz = xmlGetProp(pRoot, BAD_CAST "v");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(psz)), strValue);
  xmlFree(psz);
  xmlNode* pChild = FirstChild(pRoot, XML_ELEMENT_NODE);
  ASSERT_NE(pChild, nullptr);
  psz = xmlGetProp(pChild, BAD_CAST "w");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(psz)), strValue);
  xmlFree(psz);
  EXPECT_EQ(Content(pChild), strValue);
}

TEST(XMLWriter, MisuseIsCollectedAsErrorsAndWritesNothing) {
  StringConsumer output;
  CXMLWriter writer("\t");
  writer.WriteLine("early");
  writer.StartDocument(nullptr);
  writer.StartDocument(&output);
  writer.StartDocument(&output);
  writer.EndElement();
  writer.EndCDataElement();
  writer.StartCDataElement();
  writer.StartElement("x");
  writer.EndElement();
  writer.WriteElement("y");
  writer.WriteComment("c");
  writer.StartCDataElement();
  writer.EndCDataElement();
  writer.StartElement("open");
  writer.EndDocument();
  EXPECT_EQ(Errors(writer), (std::vector<std::string>{
                                "Tried to write line when not in a document.",
                                "Handed in NULL output consumer.",
                                "Tried to start a new document while already writing to an existing document.",
                                "Got call to end element when no element had been started.",
                                "Tried to end a CDATA element while not in a CDATA element.",
                                "Tried to start element <x> while in a CDATA section",
                                "Tried to end an element while in a CDATA section",
                                "Tried to write element <y> while in a CDATA section",
                                "Tried to write a comment while in a CDATA section.",
                                "Tried to start element <script> while in a CDATA section",
                                "Tried to end the document while inside of an element.",
                            }));
  EXPECT_EQ(output.m_str, std::string(kDecl) + "<script><![CDATA[\n]]></script>\n<open>\n");

  // The list carries over into the next document, which starts clean.
  StringConsumer second;
  writer.StartDocument(&second);
  writer.WriteElement("z");
  writer.EndDocument();
  EXPECT_EQ(second.m_str, std::string(kDecl) + "<z/>\n");
  EXPECT_EQ(writer.GetErrors().size(), 11u);
}

TEST(XMLWriter, DocumentAbandonedInsideCDataDoesNotTrapTheNextOne) {
  StringConsumer first, second;
  CXMLWriter writer("\t");
  writer.StartDocument(&first);
  writer.StartCDataElement();
  writer.EndDocument();
  writer.StartDocument(&second);
  writer.WriteElement("a");
  writer.EndDocument();
  EXPECT_EQ(second.m_str, std::string(kDecl) + "<a/>\n");
}

TEST(XMLWriter, OutputFailuresAreCollectedPerLineAndWritingGoesOn) {
  StringConsumer output;
  CXMLWriter writer("\t");
  writer.StartDocument(&output);
  output.m_bFail = true;
  writer.StartElement("a");
  output.m_bFail = false;
  writer.WriteElement("b");
  writer.EndElement();
  writer.EndDocument();
  EXPECT_EQ(Errors(writer), (std::vector<std::string>{"Failed to write line to output file."}));
  EXPECT_EQ(output.m_str, std::string(kDecl) + "\t<b/>\n</a>\n");
}
