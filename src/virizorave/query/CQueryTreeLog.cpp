#include "virizorave/query/CQueryTreeLog.h"

#include <algorithm>

#include "ztcommon/CGraphMLWriter.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

std::string Label(const char* szEdgeLabel, const char* szKindName) {
  std::string strLabel = szEdgeLabel && *szEdgeLabel ? std::string(szEdgeLabel) + ": " : std::string();
  return strLabel + (szKindName ? szKindName : "");
}

std::string Marks(uint32_t nFlags) {
  std::string strMarks;
  if (nFlags & CQueryTreeWalker::FLAG_MARKED_INSTANCE) strMarks += " (marked)";
  if (nFlags & CQueryTreeWalker::FLAG_FAILED_OUTPUT) strMarks += " (failed)";
  return strMarks;
}

}  // namespace

// ---- CQueryTreeLog.

void CQueryTreeLog::AddNode(const char* szEdgeLabel, const char* szKindName, const char* szShownValue,
                            uint32_t nFlags) {
  const std::string strShown = std::string(szShownValue ? szShownValue : "") + Marks(nFlags);
  ZT_LOG(g_LogSrc_Virizorave, m_nLevel, "%s+---%s--> %s", m_strPrefix.c_str(), Label(szEdgeLabel, szKindName).c_str(),
         strShown.c_str());
}

void CQueryTreeLog::AddNodeData(const char* szText) {
  const std::string strPrefix = m_strPrefix + "|   ";
  ZT_LOG(g_LogSrc_Virizorave, m_nLevel, "%s+---%s--> %s", strPrefix.c_str(), "", szText ? szText : "");
}

void CQueryTreeLog::EndChildren() { m_strPrefix.resize(m_strPrefix.size() >= 4 ? m_strPrefix.size() - 4 : 0); }

// ---- CQueryTreeGraphML.

CQueryTreeGraphML::CQueryTreeGraphML(const char* szFilename)
    : m_upWriter(std::make_unique<CZTGraphWriterGraphML>(CZTString(szFilename ? szFilename : ""))) {
  m_upWriter->StartGraph();
}

CQueryTreeGraphML::~CQueryTreeGraphML() {
  WritePendingNode();
  m_upWriter->EndGraph();
}

void CQueryTreeGraphML::AddNode(const char* szEdgeLabel, const char* szKindName, const char* szShownValue,
                                uint32_t nFlags) {
  WritePendingNode();
  m_upPending = std::make_unique<CPendingNode>();
  m_upPending->nId = ++m_nLastId;
  m_upPending->strLabel = std::string(szKindName ? szKindName : "") + "\n" + (szShownValue ? szShownValue : "");
  m_upPending->nFlags = nFlags;
  if (!m_vecParentIds.empty())
    m_upWriter->WriteEdge(m_vecParentIds.back(), m_upPending->nId, CZTString(szEdgeLabel ? szEdgeLabel : ""),
                          CZTVec2D::ZERO, 1, CColor(0, 0, 0, 1));
}

void CQueryTreeGraphML::AddNodeData(const char* szText) {
  if (m_upPending) m_upPending->strLabel += std::string("\n") + (szText ? szText : "");
}

void CQueryTreeGraphML::BeginChildren() {
  WritePendingNode();
  m_vecParentIds.push_back(m_nLastId);
}

void CQueryTreeGraphML::EndChildren() {
  WritePendingNode();
  if (!m_vecParentIds.empty()) m_vecParentIds.pop_back();
}

void CQueryTreeGraphML::WritePendingNode() {
  if (!m_upPending) return;
  const std::size_t nLines = static_cast<std::size_t>(std::count(m_upPending->strLabel.begin(),
                                                                  m_upPending->strLabel.end(), '\n')) + 1;
  // Failed outputs are red, marked instances yellow, the rest white.
  CColor colFill(1, 1, 1, 1);
  if (m_upPending->nFlags & FLAG_MARKED_INSTANCE) colFill = CColor(1, 1, 0.6f, 1);
  if (m_upPending->nFlags & FLAG_FAILED_OUTPUT) colFill = CColor(1, 0.6f, 0.6f, 1);
  m_upWriter->WriteNode(m_upPending->nId, CZTString(m_upPending->strLabel.c_str()),
                        CRectangle(0, 0, 240, 16.0f * static_cast<float>(nLines) + 8), colFill, 1, CColor(0, 0, 0, 1));
  m_upPending.reset();
}
