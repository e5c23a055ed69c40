#include "ztcommon/CXMLElementParser.h"

#include "ztcommon/CQuillParser.h"
#include "ztcommon/ZTLogSources.h"

namespace {

CZTString JoinCandidates(const std::vector<CZTString>& vecCandidates) {
  CZTString strJoined;
  for (std::size_t i = 0; i < vecCandidates.size(); ++i) {
    if (i > 0) strJoined += ", ";
    strJoined += vecCandidates[i];
  }
  return strJoined;
}

}  // namespace

CXMLElementParser::CXMLElementParser(const CZTString& strEltName, std::shared_ptr<CXMLElementParser> spParent)
    : m_strEltName(strEltName), m_spParent(std::move(spParent)) {}

CXMLElementParser::~CXMLElementParser() = default;

bool CXMLElementParser::HandleCharData(const CZTString& rStrCharData) {
  (void)rStrCharData;
  return true;
}

std::shared_ptr<CXMLElementParser> CXMLElementParser::HandleChildElement(const CZTString& strChildName) {
  (void)strChildName;
  ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR, "<%s> does not support child elements.", m_strEltName.c_str());
  return nullptr;
}

std::pair<int32_t, CZTString> CXMLElementParser::GetSingleAttribute(
    const CXMLAttributeMap& mapAttributes, const std::vector<CZTString>& vecCandidates) const {
  int32_t nFound = -1;
  int32_t nBlank = -1;
  CZTString strValue;
  for (std::size_t i = 0; i < vecCandidates.size(); ++i) {
    const CZTString& strCandidate = vecCandidates[i];
    if (strCandidate.empty()) {
      if (nBlank >= 0) {
        ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR,
               "Handed in list with more than one blank attribute for element <%s>", m_strEltName.c_str());
        return {-1, CZTString()};
      }
      nBlank = static_cast<int32_t>(i);
      continue;
    }
    const auto it = mapAttributes.find(strCandidate);
    if (it == mapAttributes.end()) continue;
    if (nFound >= 0) {
      ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR, "<%s> requires only one of the following attributes: %s",
             m_strEltName.c_str(), JoinCandidates(vecCandidates).c_str());
      return {-1, CZTString()};
    }
    nFound = static_cast<int32_t>(i);
    strValue = it->second;
  }
  if (nFound >= 0) return {nFound, strValue};
  if (nBlank >= 0) return {nBlank, CZTString()};
  ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR, "<%s> requires one of the following attributes: %s",
         m_strEltName.c_str(), JoinCandidates(vecCandidates).c_str());
  return {-1, CZTString()};
}

CZTString CXMLElementParser::GetFilename() const {
  return m_pQuillParser ? m_pQuillParser->m_strFilename : CZTString();
}

CZTString CXMLElementParser::GetBaseDir() const { return m_pQuillParser ? m_pQuillParser->m_strBaseDir : CZTString(); }

std::shared_ptr<CXMLEltParse_WellFormed> CXMLEltParse_WellFormed::Create(const CZTString& strEltName,
                                                                        std::shared_ptr<CXMLElementParser> spParent) {
  if (!spParent) {
    ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR, "Handed in NULL parent parser.");
    return nullptr;
  }
  return std::make_shared<CXMLEltParse_WellFormed>(strEltName, std::move(spParent));
}

bool CXMLEltParse_WellFormed::HandleStart(const CXMLAttributeMap& mapAttributes) {
  (void)mapAttributes;
  return true;
}

bool CXMLEltParse_WellFormed::HandleEnd() { return true; }

bool CXMLEltParse_WellFormed::HandleCharData(const CZTString& rStrCharData) {
  (void)rStrCharData;
  return true;
}

std::shared_ptr<CXMLElementParser> CXMLEltParse_WellFormed::HandleChildElement(const CZTString& strChildName) {
  return Create(strChildName, shared_from_this());
}
