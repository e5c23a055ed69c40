#include "virizorave/modules/CXMLEltParse_keltor.h"

#include <string>

#include "virizorave/modules/CKeltorXMLEltParse_WellFormed.h"
#include "ztcommon/ZTLogSources.h"

std::shared_ptr<CXMLEltParse_keltor> CXMLEltParse_keltor::Create(CNameSpace* pNameSpace, bool bSkipObjectInstances,
                                                                 std::shared_ptr<CXMLEltParse> spParentParser) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  auto spParser = std::make_shared<CXMLEltParse_keltor>("keltor", std::move(spParentParser), pNameSpace);
  spParser->m_bSkipObjectInstances = bSkipObjectInstances;
  return spParser;
}

bool CXMLEltParse_keltor::HandleStart(const char** arrAttributes) {
  if (HasMoreAttributes(arrAttributes)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Some attributes specified for <%s> that takes no attributes.",
           GetEltName().c_str());
    return false;
  }
  return true;
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_keltor::HandleChildElement(const char* szName) {
  if (!ZT_CHECK_HANDED_IN(szName)) return nullptr;
  // The lookup comes first, so an unregistered name fails even while object instances are skipped.
  ChildParserRegistry& rRegistry = GetChildParserRegistry();
  const auto it = rRegistry.find(szName);
  if (it == rRegistry.end()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> is not a valid child of <%s>", szName, GetEltName().c_str());
    return nullptr;
  }
  if (m_bSkipObjectInstances && it->first == "object")
    return CKeltorXMLEltParse_WellFormed::Create(shared_from_this(), szName);
  CChildParserRegData* pRegData = it->second;
  if (!ZT_CHECK_NOT_NULL(pRegData)) return nullptr;
  std::shared_ptr<CXMLEltParse> spChildParser = pRegData->CreateChildParser(shared_from_this(), GetNameSpace());
  if (!spChildParser) zt_LogCreationFailed("spChildParser");
  return spChildParser;
}
