#include "virizorave/modules/CXMLEltParse_DocKeltorObjects.h"

#include <atomic>
#include <cstring>

#include "ztcommon/ZTLogSources.h"

namespace {

std::atomic<CXMLEltParse_DocKeltorObjects::RootParserFactory> g_pfnRootParserFactory{nullptr};

}  // namespace

void CXMLEltParse_DocKeltorObjects::SetRootParserFactory(RootParserFactory pfnFactory) {
  g_pfnRootParserFactory.store(pfnFactory, std::memory_order_release);
}

std::shared_ptr<CXMLEltParse_DocKeltorObjects> CXMLEltParse_DocKeltorObjects::Create(
    CNameSpace* pNameSpace, KeltorPtr<CKeltorValue> spVecObjects) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spVecObjects)) return nullptr;
  return std::make_shared<CXMLEltParse_DocKeltorObjects>(pNameSpace, std::move(spVecObjects));
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_DocKeltorObjects::HandleChildElement(const char* szName) {
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return nullptr;
  if (!ZT_CHECK_NOT_NULL(m_spVecObjects)) return nullptr;
  if (szName && std::strcmp(szName, "keltor") == 0) {
    const RootParserFactory pfnFactory = g_pfnRootParserFactory.load(std::memory_order_acquire);
    std::shared_ptr<CXMLEltParse> spChildParser =
        pfnFactory ? pfnFactory(m_spVecObjects.get(), shared_from_this(), pNameSpace) : nullptr;
    if (!spChildParser) zt_LogCreationFailed("spChildParser");
    return spChildParser;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> is not a valid top level element", szName ? szName : "");
  return nullptr;
}
