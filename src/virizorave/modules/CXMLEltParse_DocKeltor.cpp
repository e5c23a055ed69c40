#include "virizorave/modules/CXMLEltParse_DocKeltor.h"

#include <cstring>

#include "virizorave/modules/CXMLEltParse_keltor.h"
#include "ztcommon/ZTLogSources.h"

std::shared_ptr<CXMLEltParse_DocKeltor> CXMLEltParse_DocKeltor::Create(CNameSpace* pNameSpace,
                                                                       bool bSkipObjectInstances) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_DocKeltor>(pNameSpace, bSkipObjectInstances);
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_DocKeltor::HandleChildElement(const char* szName) {
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return nullptr;
  if (szName && std::strcmp(szName, "keltor") == 0) {
    std::shared_ptr<CXMLEltParse> spChildParser =
        CXMLEltParse_keltor::Create(pNameSpace, m_bSkipObjectInstances, shared_from_this());
    if (!spChildParser) zt_LogCreationFailed("spChildParser");
    return spChildParser;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> is not a valid top level element", szName ? szName : "");
  return nullptr;
}
