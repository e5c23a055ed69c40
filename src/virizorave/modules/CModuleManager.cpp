#include "virizorave/modules/CModuleManager.h"

#include "virizorave/modules/CNameSpace.h"
#include "ztcommon/ZTLog.h"

bool CModuleManager::GetLoadedModules(std::vector<CNameSpace*>& rListLoadedModules) const {
  for (const auto& [nModuleID, pNameSpace] : m_mapLoadedModules) rListLoadedModules.push_back(pNameSpace);
  return true;
}

bool CModuleManager::AddLoadedModule(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  return ZT_CHECK_AS(m_mapLoadedModules.emplace(pNameSpace->m_nModuleID, pNameSpace).second,
                     "m_mapLoadedModules.emplace(pNameSpace->m_nModuleID, pNameSpace).second");
}

bool CModuleManager::RemoveLoadedModule(CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return false;
  auto it = m_mapLoadedModules.find(pNameSpace->m_nModuleID);
  if (!ZT_CHECK_AS(it != m_mapLoadedModules.end() && it->second == pNameSpace, "itModule != m_mapLoadedModules.end()"))
    return false;
  m_mapLoadedModules.erase(it);
  return true;
}
