#include "virizorave/modules/CModuleRef.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "ztcommon/ZTLogSources.h"

CModuleRef::CModuleRef(KeltorPtr<CKVString> lvStrPlainName)
    : m_lvStrFullName(lvStrPlainName), m_lvStrPlainName(std::move(lvStrPlainName)) {}

CModuleRef::CModuleRef(KeltorPtr<CKVString> lvStrType, KeltorPtr<CKVString> lvStrName)
    : m_lvStrFullName(lvStrType && lvStrName ? CreateFullyQualifiedName(lvStrType.get(), lvStrName.get()) : nullptr),
      m_lvStrType(std::move(lvStrType)),
      m_lvStrName(std::move(lvStrName)) {}

KeltorPtr<CKVString> CModuleRef::CreateFullyQualifiedName(CKVString* lvStrType, CKVString* lvStrName) {
  if (!ZT_CHECK_HANDED_IN(lvStrType) || !ZT_CHECK_HANDED_IN(lvStrName)) return nullptr;
  CKeltorPool* pPool = lvStrType->GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  std::string strFull;
  strFull.reserve(static_cast<std::size_t>(lvStrType->GetLength() + lvStrName->GetLength()) + 1);
  strFull.append(lvStrType->CStr(), static_cast<std::size_t>(lvStrType->GetLength()));
  strFull += ':';
  strFull.append(lvStrName->CStr(), static_cast<std::size_t>(lvStrName->GetLength()));
  return pPool->GetString(strFull.c_str());
}

bool CModuleRef::FromString(CKeltorPool* pPool, const char* szRef, CModuleRef& rRef) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return false;
  if (!ZT_CHECK_HANDED_IN(szRef)) return false;
  std::vector<std::string_view> vecParts;
  const std::string_view svRef(szRef);
  std::size_t nStart = 0;
  for (;;) {
    const std::size_t nColon = svRef.find(':', nStart);
    vecParts.push_back(svRef.substr(nStart, nColon == std::string_view::npos ? nColon : nColon - nStart));
    if (nColon == std::string_view::npos) break;
    nStart = nColon + 1;
  }
  auto intern = [pPool](std::string_view svPart) { return pPool->GetString(std::string(svPart).c_str()); };
  switch (vecParts.size()) {
    case 1: rRef = CModuleRef(intern(vecParts[0])); return true;
    case 2: rRef = CModuleRef(intern(vecParts[0]), intern(vecParts[1])); return true;
    case 4: rRef = CModuleRef(intern(vecParts[1]), intern(vecParts[2])); return true;
    default: ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid module ref string '%s'", szRef); return false;
  }
}

bool CModuleRef::FromString(CKVString* lvStrModuleName, CModuleRef& rRef) {
  if (!ZT_CHECK_HANDED_IN(lvStrModuleName)) return false;
  CKeltorPool* pPool = lvStrModuleName->GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  return FromString(pPool, lvStrModuleName->CStr(), rRef);
}

int32_t CModuleRef::GetCurModuleID(CKeltorPool* pPool) const {
  if (!ZT_CHECK_HANDED_IN(pPool)) return -1;
  CModuleManager* pModuleManager = pPool->GetModuleManager();
  if (!ZT_CHECK_NOT_NULL(pModuleManager)) return -1;
  if (!m_lvStrFullName) return -1;
  // Seam: the manager keeps no index by name yet, so its loaded name spaces are asked in turn;
  // a name space carries its module's full name.
  std::vector<CNameSpace*> vecLoaded;
  pModuleManager->GetLoadedModules(vecLoaded);
  const std::string_view svFullName(m_lvStrFullName->CStr(), static_cast<std::size_t>(m_lvStrFullName->GetLength()));
  for (CNameSpace* pNameSpace : vecLoaded) {
    if (pNameSpace && pNameSpace->GetNameCStr() && svFullName == pNameSpace->GetNameCStr())
      return pNameSpace->m_nModuleID;
  }
  return -1;
}

bool CModuleRef::ApplyStream(CKeltorStream* pStream) {
  if (!ZT_CHECK_HANDED_IN(pStream)) return false;
  if (!pStream->ApplyStream(m_lvStrFullName)) {
    zt_LogCallFailed("pStream->ApplyStream(m_lvStrFullName)");
    return false;
  }
  if (pStream->GetStreamType() != CKeltorStream::STREAM_TYPE_READ) return true;
  if (!FromString(m_lvStrFullName.get(), *this)) {
    zt_LogCallFailed("FromString(m_lvStrFullName.get(), *this)");
    return false;
  }
  return true;
}
