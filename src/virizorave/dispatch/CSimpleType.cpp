#include "virizorave/dispatch/CSimpleType.h"

#include "ztcommon/ZTLogSources.h"

namespace {

template <typename T>
struct SimpleTypeSites;

template <>
struct SimpleTypeSites<CKeltorMessage> {
  static constexpr zt::LogSiteName kRegister{"CSimpleType<class CKeltorMessage>::CTypeMap::Register", "CSimpleType"};
  static constexpr zt::LogSiteName kUnregister{"CSimpleType<class CKeltorMessage>::CTypeMap::Unregister",
                                               "CSimpleType"};
};

constexpr std::size_t kInitialIDSlots = 16;

}  // namespace

template <typename T>
typename CSimpleType<T>::CTypeMap& CSimpleType<T>::CTypeMap::Get() {
  // Never destroyed: records unregister from it during static destruction, in any order.
  static CTypeMap* s_pMap = new CTypeMap();
  return *s_pMap;
}

template <typename T>
CSimpleType<T>::CTypeMap::CTypeMap() {
  m_vecTypes.reserve(kInitialIDSlots);
}

template <typename T>
bool CSimpleType<T>::CTypeMap::Register(CSimpleType* pType) {
  const zt::LogSite site(SimpleTypeSites<T>::kRegister);
  if (!pType) {
    zt_LogHandedInNull("pType", site);
    return false;
  }
  std::lock_guard lock(m_mutex);
  if (pType->m_nID >= 0) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Type %d %s was already registered.", pType->m_nID,
              pType->m_strName.c_str());
    return false;
  }
  if (m_mapIDByName.count(pType->m_strName)) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Already had type named %s registered.",
              pType->m_strName.c_str());
    return false;
  }
  int32_t nID;
  if (!m_queFreeIDs.empty()) {
    nID = m_queFreeIDs.front();
    m_queFreeIDs.pop_front();
    m_vecTypes[static_cast<std::size_t>(nID)] = pType;
  } else {
    nID = m_nNumIDs++;
    // The vector doubles its slots when all are in use.
    if (static_cast<std::size_t>(nID) < m_vecTypes.size())
      m_vecTypes[static_cast<std::size_t>(nID)] = pType;
    else
      m_vecTypes.push_back(pType);
  }
  m_mapIDByName.emplace(pType->m_strName, nID);
  pType->m_nID = nID;
  return true;
}

template <typename T>
bool CSimpleType<T>::CTypeMap::Unregister(CSimpleType* pType) {
  const zt::LogSite site(SimpleTypeSites<T>::kUnregister);
  if (!pType) {
    zt_LogHandedInNull("pType", site);
    return false;
  }
  std::lock_guard lock(m_mutex);
  const int32_t nID = pType->m_nID;
  const char* szName = pType->m_strName.c_str();
  if (!IsValidIDLocked(nID)) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Type %d %s was not registered.", nID, szName);
    return false;
  }
  if (m_vecTypes[static_cast<std::size_t>(nID)] != pType) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Type %d %s was not stored for that type ID.", nID, szName);
    return false;
  }
  auto itName = m_mapIDByName.find(pType->m_strName);
  if (itName == m_mapIDByName.end()) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Type %d %s was not in type name map.", nID, szName);
    return false;
  }
  m_mapIDByName.erase(itName);
  m_vecTypes[static_cast<std::size_t>(nID)] = nullptr;
  if (m_mapIDByName.empty()) {
    m_queFreeIDs.clear();
    m_vecTypes.clear();
    m_nNumIDs = 0;
  } else if (nID == m_nNumIDs - 1) {
    m_vecTypes.pop_back();
    --m_nNumIDs;
  } else {
    m_queFreeIDs.push_back(nID);
  }
  pType->m_nID = -1;
  return true;
}

template <typename T>
bool CSimpleType<T>::CTypeMap::IsValidIDLocked(int32_t nID) const {
  return nID >= 0 && nID < m_nNumIDs && m_vecTypes[static_cast<std::size_t>(nID)] != nullptr;
}

template <typename T>
bool CSimpleType<T>::CTypeMap::IsValidID(int32_t nID) const {
  std::lock_guard lock(m_mutex);
  return IsValidIDLocked(nID);
}

template <typename T>
const CSimpleType<T>* CSimpleType<T>::CTypeMap::GetType(int32_t nID) const {
  std::lock_guard lock(m_mutex);
  return IsValidIDLocked(nID) ? m_vecTypes[static_cast<std::size_t>(nID)] : nullptr;
}

template <typename T>
const CSimpleType<T>* CSimpleType<T>::CTypeMap::GetTypeByName(const std::string& strName) const {
  std::lock_guard lock(m_mutex);
  auto it = m_mapIDByName.find(strName);
  return it == m_mapIDByName.end() ? nullptr : m_vecTypes[static_cast<std::size_t>(it->second)];
}

template <typename T>
int32_t CSimpleType<T>::CTypeMap::GetNumIDs() const {
  std::lock_guard lock(m_mutex);
  return m_nNumIDs;
}

template <typename T>
CSimpleType<T>::CSimpleType(const char* szName) : CSimpleType(szName, &CTypeMap::Get()) {}

template <typename T>
CSimpleType<T>::CSimpleType(const char* szName, CTypeMap* pMap) : m_strName(szName ? szName : ""), m_pMap(pMap) {
  if (m_pMap) m_pMap->Register(this);
}

template <typename T>
CSimpleType<T>::~CSimpleType() {
  if (m_pMap && m_nID >= 0) m_pMap->Unregister(this);
}

template class CSimpleType<CKeltorMessage>;
