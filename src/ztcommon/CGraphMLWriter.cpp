#include "ztcommon/CGraphMLWriter.h"

#include <cstdio>
#include <fstream>
#include <locale>

#include "ztcommon/CXMLWriter.h"

namespace {

constexpr const char* kGraphMLNamespace = "http://graphml.graphdrawing.org/xmlns";
constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kYFilesSchemaLocation = "http://www.yworks.com/xml/schema/graphml/1.0/ygraphml.xsd";
constexpr const char* kYFilesNamespace = "http://www.yworks.com/xml/graphml";

// "#RRGGBB"; alpha has no place in these attributes.
CZTString ColorText(const CColor& col) {
  char szText[32];
  std::snprintf(szText, sizeof(szText), "#%02X%02X%02X", static_cast<unsigned>(CColor::ChannelToInt(col.r)),
                static_cast<unsigned>(CColor::ChannelToInt(col.g)), static_cast<unsigned>(CColor::ChannelToInt(col.b)));
  return CZTString(szText);
}

// As a stream prints a float by default: six significant digits, no trailing zeros.
CZTString FloatText(float f) { return zt_FormatFloat(f, 6); }

}  // namespace

CZTGraphWriterGraphML::CZTGraphWriterGraphML(const CZTString& strFilename)
    : m_pStream(std::make_unique<std::ofstream>()) {
  // Ids and geometry must not pick up digit grouping from a process-wide locale.
  m_pStream->imbue(std::locale::classic());
  m_pStream->open(strFilename.ToStd(), std::ios::out | std::ios::trunc);
}

CZTGraphWriterGraphML::~CZTGraphWriterGraphML() = default;

void CZTGraphWriterGraphML::StartGraph() {
  if (!m_pStream) return;
  std::ostream& out = *m_pStream;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<graphml xmlns=\"" << kGraphMLNamespace << "\"  xmlns:xsi=\"" << kSchemaInstanceNamespace << "\"\n";
  out << "xsi:schemaLocation=\"" << kGraphMLNamespace << " " << kYFilesSchemaLocation << "\" xmlns:y=\""
      << kYFilesNamespace << "\">\n";
  out << "  <key id=\"d0\" for=\"node\" yfiles.type=\"nodegraphics\"/>\n";
  out << "  <key id=\"d1\" for=\"edge\" yfiles.type=\"edgegraphics\"/>\n";
  out << "  <graph id=\"G\" edgedefault=\"directed\">\n";
}

void CZTGraphWriterGraphML::EndGraph() {
  if (!m_pStream) return;
  *m_pStream << "  </graph>\n</graphml>\n";
}

void CZTGraphWriterGraphML::WriteNode(int nId, const CZTString& strLabel, const CRectangle& rectGeometry,
                                      const CColor& colFill, float fBorderWidth, const CColor& colBorder) {
  if (!m_pStream) return;
  std::ostream& out = *m_pStream;
  out << "    <node id=\"n" << nId << "\">\n";
  out << "      <data key=\"d0\" >\n";
  out << "        <y:ShapeNode >\n";
  out << "\t\t\t<y:Geometry  x=\"" << rectGeometry.x << "\" y=\"" << rectGeometry.y << "\"";
  if (rectGeometry.width >= 1 && rectGeometry.height >= 1)
    out << " width=\"" << rectGeometry.width << "\" height=\"" << rectGeometry.height << "\"";
  out << "/>\n";
  out << "\t\t\t<y:Fill color=\"" << ColorText(colFill) << "\" transparent=\"false\"/>\n";
  out << "\t\t\t<y:BorderStyle type=\"line\" width=\"" << FloatText(fBorderWidth) << "\" color=\""
      << ColorText(colBorder) << "\" />\n";
  if (!strLabel.empty()) out << "          <y:NodeLabel>" << CXMLWriter::EscapeText(strLabel) << "</y:NodeLabel>\n";
  out << "\t\t\t<y:Shape type=\"rectangle\"/>\n";
  out << "        </y:ShapeNode>\n";
  out << "      </data>\n";
  out << "    </node>\n";
}

void CZTGraphWriterGraphML::WriteEdge(int nFromId, int nToId, const CZTString& strLabel, const CZTVec2D& vLabelPos,
                                      float fLineWidth, const CColor& colLine) {
  if (!m_pStream) return;
  std::ostream& out = *m_pStream;
  out << "    <edge id=\"e" << nFromId << "to" << nToId << "\" source=\"n" << nFromId << "\" target=\"n" << nToId
      << "\">\n";
  out << "      <data key=\"d1\" >\n";
  out << "\t\t\t<y:PolyLineEdge >\n";
  out << "\t\t\t\t<y:Path sx=\"0.0\" sy=\"0.0\" tx=\"0.0\" ty=\"0.0\"/>\n";
  out << "\t\t\t\t<y:LineStyle type=\"line\" width=\"" << FloatText(fLineWidth) << "\" color=\"" << ColorText(colLine)
      << "\" />\n";
  out << "\t\t\t\t<y:Arrows source=\"none\" target=\"standard\"/>\n";
  if (!strLabel.empty()) {
    out << "\t\t\t\t<y:EdgeLabel";
    if (vLabelPos != CZTVec2D::ZERO)
      out << " x=\"" << FloatText(vLabelPos.x) << "\" y=\"" << FloatText(vLabelPos.y) << "\"";
    out << " visible=\"true\" alignment=\"center\" fontFamily=\"Dialog\" fontSize=\"12\" fontStyle=\"plain\""
           " textColor=\"#000000\" modelName=\"six_pos\" modelPosition=\"tail\" preferredPlacement=\"anywhere\""
           " distance=\"2.0\" ratio=\"0.5\">"
        << CXMLWriter::EscapeText(strLabel) << "</y:EdgeLabel>\n";
  }
  out << "\t\t\t\t<y:BendStyle smoothed=\"false\"/>\n";
  out << "\t\t\t</y:PolyLineEdge>\n";
  out << "      </data>\n";
  out << "    </edge>\n";
}
