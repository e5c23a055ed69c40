#include "ztcommon/CGraphMLWriter.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"

namespace {

const CColor kWhite(1, 1, 1, 1);
const CColor kBlack(0, 0, 0, 1);

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> vecLines;
  for (std::string strLine; std::getline(in, strLine);) vecLines.push_back(strLine);
  return vecLines;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Digits grouped by '.' and a decimal comma, without needing such a locale on the machine.
struct CommaNumpunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

class GraphMLWriterTest : public ::testing::Test {
 protected:
  zt::test::TempDir m_dir;
  std::filesystem::path m_path = m_dir / "g.graphml";
};

}  // namespace

TEST_F(GraphMLWriterTest, NodeWithoutSizeHasAShortGeometryAndAnEscapedLabel) {
  {
    CZTGraphWriterGraphML writer(m_path.string());
    writer.WriteNode(7, "a<b", CRectangle(10, 20, 0, 5), kWhite, 1.0f, kBlack);
  }
  EXPECT_EQ(ReadLines(m_path), (std::vector<std::string>{
                                   "    <node id=\"n7\">",
                                   "      <data key=\"d0\" >",
                                   "        <y:ShapeNode >",
                                   "\t\t\t<y:Geometry  x=\"10\" y=\"20\"/>",
                                   "\t\t\t<y:Fill color=\"#FFFFFF\" transparent=\"false\"/>",
                                   "\t\t\t<y:BorderStyle type=\"line\" width=\"1\" color=\"#000000\" />",
                                   "          <y:NodeLabel>a&lt;b</y:NodeLabel>",
                                   "\t\t\t<y:Shape type=\"rectangle\"/>",
                                   "        </y:ShapeNode>",
                                   "      </data>",
                                   "    </node>",
                               }));
}

TEST_F(GraphMLWriterTest, NodeWithSizeAndNoLabel) {
  {
    CZTGraphWriterGraphML writer(m_path.string());
    writer.WriteNode(-3, "", CRectangle(-5, 0, 80, 1), CColor(0.5f, 0.25f, 1.0f, 0.0f), 2.5f, kWhite);
  }
  const auto vecLines = ReadLines(m_path);
  ASSERT_EQ(vecLines.size(), 10u);
  EXPECT_EQ(vecLines[0], "    <node id=\"n-3\">");
  EXPECT_EQ(vecLines[3], "\t\t\t<y:Geometry  x=\"-5\" y=\"0\" width=\"80\" height=\"1\"/>");
  EXPECT_EQ(vecLines[4], "\t\t\t<y:Fill color=\"#7F3FFF\" transparent=\"false\"/>");
  EXPECT_EQ(vecLines[5], "\t\t\t<y:BorderStyle type=\"line\" width=\"2.5\" color=\"#FFFFFF\" />");
}

TEST_F(GraphMLWriterTest, EdgesWithAndWithoutLabelPositions) {
  {
    CZTGraphWriterGraphML writer(m_path.string());
    writer.WriteEdge(3, 4, "", CZTVec2D(1, 1), 1.0f, kBlack);
    writer.WriteEdge(5, 6, "x&y", CZTVec2D::ZERO, 0.75f, CColor(1, 0, 0, 1));
    writer.WriteEdge(5, 6, "z", CZTVec2D(2.5f, 0), 1.0f, kBlack);
  }
  const auto vecLines = ReadLines(m_path);
  ASSERT_EQ(vecLines.size(), 10u + 11u + 11u);
  EXPECT_EQ(std::vector<std::string>(vecLines.begin(), vecLines.begin() + 10),
            (std::vector<std::string>{
                "    <edge id=\"e3to4\" source=\"n3\" target=\"n4\">",
                "      <data key=\"d1\" >",
                "\t\t\t<y:PolyLineEdge >",
                "\t\t\t\t<y:Path sx=\"0.0\" sy=\"0.0\" tx=\"0.0\" ty=\"0.0\"/>",
                "\t\t\t\t<y:LineStyle type=\"line\" width=\"1\" color=\"#000000\" />",
                "\t\t\t\t<y:Arrows source=\"none\" target=\"standard\"/>",
                "\t\t\t\t<y:BendStyle smoothed=\"false\"/>",
                "\t\t\t</y:PolyLineEdge>",
                "      </data>",
                "    </edge>",
            }));
  const std::string strLabelTail =
      " visible=\"true\" alignment=\"center\" fontFamily=\"Dialog\" fontSize=\"12\" fontStyle=\"plain\" "
      "textColor=\"#000000\" modelName=\"six_pos\" modelPosition=\"tail\" preferredPlacement=\"anywhere\" "
      "distance=\"2.0\" ratio=\"0.5\">";
  EXPECT_EQ(vecLines[14], "\t\t\t\t<y:LineStyle type=\"line\" width=\"0.75\" color=\"#FF0000\" />");
  EXPECT_EQ(vecLines[16], "\t\t\t\t<y:EdgeLabel" + strLabelTail + "x&amp;y</y:EdgeLabel>");
  EXPECT_EQ(vecLines[10 + 11 + 6], "\t\t\t\t<y:EdgeLabel x=\"2.5\" y=\"0\"" + strLabelTail + "z</y:EdgeLabel>");
  EXPECT_EQ(vecLines[10 + 11], "    <edge id=\"e5to6\" source=\"n5\" target=\"n6\">");
}

TEST_F(GraphMLWriterTest, WholeGraphParsesWithItsNodesEdgesAndLabels) {
  {
    CZTGraphWriterGraphML writer(m_path.string());
    writer.StartGraph();
    writer.WriteNode(1, "<root> & \"more\"", CRectangle(0, 0, 100, 40), kWhite, 1, kBlack);
    writer.WriteNode(2, "", CRectangle(0, 60, 0, 0), CColor(0.2f, 0.4f, 0.6f, 1), 0.5f, kBlack);
    writer.WriteEdge(1, 2, "a>b", CZTVec2D(-1.5f, 3), 2, kBlack);
    writer.EndGraph();
  }
  const std::string strFile = ReadAll(m_path);
  const auto vecLines = ReadLines(m_path);
  ASSERT_GT(vecLines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(vecLines.begin(), vecLines.begin() + 6),
            (std::vector<std::string>{
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"  "
                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                "xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
                "http://www.yworks.com/xml/schema/graphml/1.0/ygraphml.xsd\" xmlns:y=\"http://www.yworks.com/xml/graphml\">",
                "  <key id=\"d0\" for=\"node\" yfiles.type=\"nodegraphics\"/>",
                "  <key id=\"d1\" for=\"edge\" yfiles.type=\"edgegraphics\"/>",
                "  <graph id=\"G\" edgedefault=\"directed\">",
            }));
  EXPECT_EQ(std::vector<std::string>(vecLines.end() - 2, vecLines.end()),
            (std::vector<std::string>{"  </graph>", "</graphml>"}));
  xmlDoc* pDoc = xmlReadMemory(strFile.data(), static_cast<int>(strFile.size()), "g.graphml", nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ASSERT_NE(pDoc, nullptr) << strFile;
  xmlNode* pRoot = xmlDocGetRootElement(pDoc);
  EXPECT_STREQ(reinterpret_cast<const char*>(pRoot->name), "graphml");
  ASSERT_NE(pRoot->ns, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(pRoot->ns->href), "http://graphml.graphdrawing.org/xmlns");

  std::vector<std::string> vecIds, vecLabels;
  std::function<void(xmlNode*)> walk = [&](xmlNode* pNode) {
    for (xmlNode* p = pNode; p; p = p->next) {
      if (p->type != XML_ELEMENT_NODE) continue;
      const std::string strName = reinterpret_cast<const char*>(p->name);
      if (strName == "node" || strName == "edge") {
        xmlChar* psz = xmlGetProp(p, BAD_CAST "id");
        vecIds.push_back(reinterpret_cast<const char*>(psz));
        xmlFree(psz);
      }
      if (strName == "NodeLabel" || strName == "EdgeLabel") {
        xmlChar* psz = xmlNodeGetContent(p);
        vecLabels.push_back(reinterpret_cast<const char*>(psz));
        xmlFree(psz);
      }
      walk(p->children);
    }
  };
  walk(pRoot);
  xmlFreeDoc(pDoc);
  EXPECT_EQ(vecIds, (std::vector<std::string>{"n1", "n2", "e1to2"}));
  EXPECT_EQ(vecLabels, (std::vector<std::string>{"<root> & \"more\"", "a>b"}));
}

// Labels come from anywhere (element names, script texts): bytes XML cannot carry become U+FFFD
// and the rest of the file still reads.
TEST_F(GraphMLWriterTest, LabelsWithBytesXmlCannotCarryStillGiveAFileThatParses) {
  const std::string strBad("a\x01" "b\x0B" "c\0" "d\xFF" "e", 9);
  const std::string strBack = "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d\xEF\xBF\xBD" "e";
  {
    CZTGraphWriterGraphML writer(m_path.string());
    writer.StartGraph();
    writer.WriteNode(1, CZTString(std::string_view(strBad)), CRectangle(0, 0, 10, 10), kWhite, 1, kBlack);
    writer.WriteNode(2, "plain", CRectangle(0, 0, 10, 10), kWhite, 1, kBlack);
    writer.WriteEdge(1, 2, CZTString(std::string_view(strBad)), CZTVec2D::ZERO, 1, kBlack);
    writer.EndGraph();
  }
  const std::string strFile = ReadAll(m_path);
  xmlDoc* pDoc = xmlReadMemory(strFile.data(), static_cast<int>(strFile.size()), "g.graphml", nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ASSERT_NE(pDoc, nullptr) << strFile;
  std::vector<std::string> vecLabels;
  std::function<void(xmlNode*)> walk = [&](xmlNode* pNode) {
    for (xmlNode* p = pNode; p; p = p->next) {
      if (p->type != XML_ELEMENT_NODE) continue;
      const std::string strName = reinterpret_cast<const char*>(p->name);
      if (strName == "NodeLabel" || strName == "EdgeLabel") {
        xmlChar* psz = xmlNodeGetContent(p);
        vecLabels.push_back(reinterpret_cast<const char*>(psz));
        xmlFree(psz);
      }
      walk(p->children);
    }
  };
  walk(xmlDocGetRootElement(pDoc));
  xmlFreeDoc(pDoc);
  EXPECT_EQ(vecLabels, (std::vector<std::string>{strBack, "plain", strBack}));
}

TEST_F(GraphMLWriterTest, NumbersIgnoreTheProcessLocale) {
  const std::locale oldLocale = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
  {
    CZTGraphWriterGraphML writer(m_path.string());
    writer.WriteNode(12345, "", CRectangle(1000, 2000, 3000, 4000), kWhite, 1.5f, kBlack);
    writer.WriteEdge(12345, 67890, "l", CZTVec2D(0.25f, 1234.5f), 2.5f, kBlack);
  }
  std::locale::global(oldLocale);
  const std::string strFile = ReadAll(m_path);
  EXPECT_NE(strFile.find("<node id=\"n12345\">"), std::string::npos) << strFile;
  EXPECT_NE(strFile.find("x=\"1000\" y=\"2000\" width=\"3000\" height=\"4000\""), std::string::npos);
  EXPECT_NE(strFile.find("width=\"1.5\""), std::string::npos);
  EXPECT_NE(strFile.find("id=\"e12345to67890\" source=\"n12345\" target=\"n67890\""), std::string::npos);
  EXPECT_NE(strFile.find("<y:EdgeLabel x=\"0.25\" y=\"1234.5\""), std::string::npos);
}

TEST_F(GraphMLWriterTest, UnopenableFileIsIgnoredQuietly) {
  const std::filesystem::path path = m_dir / "no such folder" / "g.graphml";
  CZTGraphWriterGraphML writer(path.string());
  writer.StartGraph();
  writer.WriteNode(1, "x", CRectangle(0, 0, 1, 1), kWhite, 1, kBlack);
  writer.EndGraph();
  EXPECT_FALSE(std::filesystem::exists(path));
}
