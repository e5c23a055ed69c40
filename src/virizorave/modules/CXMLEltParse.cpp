#include "virizorave/modules/CXMLEltParse.h"

#include <cstring>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// The base's messages keep the base's documented name, whatever this class is called here.
constexpr zt::LogSiteName kHandleChildSite{"CKeltorXMLEltParser::HandleChildElement", "CKeltorXMLEltParser"};
constexpr zt::LogSiteName kMatchAttrSite{"CKeltorXMLEltParser::MatchAttr", "CKeltorXMLEltParser"};
constexpr zt::LogSiteName kMatchAttrValueSite{"CKeltorXMLEltParser::MatchAttrValue", "CKeltorXMLEltParser"};
constexpr zt::LogSiteName kMatchStringSite{"CKeltorXMLEltParser::MatchAttr_String", "CKeltorXMLEltParser"};
constexpr zt::LogSiteName kMatchBoolSite{"CKeltorXMLEltParser::MatchAttr_BoolDefaultFalse", "CKeltorXMLEltParser"};

bool CheckHasMoreAttributes(const char** arrAttr, const zt::LogSite& site) {
  return zt_Checked(CXMLEltParse::HasMoreAttributes(arrAttr), &zt_LogIsFalse, "HasMoreAttributes(arrAttr)", site);
}

}  // namespace

CKeltorPool* CXMLEltParse::GetPool() const { return m_pXMLParser ? m_pXMLParser->GetPool() : nullptr; }
CKVString* CXMLEltParse::GetResourceName() const { return m_pXMLParser ? m_pXMLParser->GetResourceName() : nullptr; }
CKVString* CXMLEltParse::GetBaseDir() const { return m_pXMLParser ? m_pXMLParser->GetBaseDir() : nullptr; }

bool CXMLEltParse::HandleStart(const char** /*arrAttributes*/) { return true; }
bool CXMLEltParse::HandleEnd() { return true; }
bool CXMLEltParse::HandleCharData(const char* /*arrData*/, int /*nLength*/) { return true; }

std::shared_ptr<CXMLEltParse> CXMLEltParse::HandleChildElement(const char* /*szName*/) {
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kHandleChildSite, "<%s> does not support child elements.",
            m_strEltName.c_str());
  return nullptr;
}

bool CXMLEltParse::MatchAttr(const char** arrAttr, const char* szName) {
  if (!CheckHasMoreAttributes(arrAttr, kMatchAttrSite)) return false;
  return szName && std::strcmp(arrAttr[0], szName) == 0;
}

bool CXMLEltParse::MatchAttrValue(const char** arrAttr, const char* szValue) {
  if (!CheckHasMoreAttributes(arrAttr, kMatchAttrValueSite)) return false;
  return szValue && std::strcmp(arrAttr[1], szValue) == 0;
}

bool CXMLEltParse::MatchAttr_String(const char** arrAttr, const char* szName, CZTString& rStrValue) {
  if (!CheckHasMoreAttributes(arrAttr, kMatchStringSite)) return false;
  if (!szName || std::strcmp(arrAttr[0], szName) != 0) return false;
  rStrValue = arrAttr[1];
  return true;
}

bool CXMLEltParse::MatchAttr_String(const char** arrAttr, const char* szName, KeltorPtr<CKVString>& rlvStrValue) {
  if (!CheckHasMoreAttributes(arrAttr, kMatchStringSite)) return false;
  if (!szName || std::strcmp(arrAttr[0], szName) != 0) return false;
  CKeltorPool* pPool = GetPool();
  if (!zt_Checked(pPool != nullptr, &zt_LogIsNull, "pPool", kMatchStringSite)) return true;
  rlvStrValue = pPool->GetString(arrAttr[1]);
  if (!rlvStrValue) zt_LogCreationFailed("rlvStrValue", kMatchStringSite);
  return true;
}

bool CXMLEltParse::MatchAttr_BoolDefaultFalse(const char** arrAttr, const char* szName, bool& rbValue) {
  if (!CheckHasMoreAttributes(arrAttr, kMatchBoolSite)) return false;
  if (!szName || std::strcmp(arrAttr[0], szName) != 0) return false;
  rbValue = std::strcmp(arrAttr[1], "true") == 0;
  if (!rbValue) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kMatchBoolSite,
              "<%s> had invalid value '%s' for attribute '%s'.  'true' is the only valid value.", m_strEltName.c_str(),
              arrAttr[1], arrAttr[0]);
  }
  return true;
}

bool CXMLEltParse::RefuseUnknownAttribute(const char** arrAttr, const zt::LogSite& site) const {
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Unknown attribute %s for element <%s>",
            HasMoreAttributes(arrAttr) ? arrAttr[0] : "", m_strEltName.c_str());
  return false;
}
