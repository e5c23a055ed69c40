#include "virizorave/modules/CModuleRepositoryList.h"

#include "virizorave/modules/CModuleDesc.h"
#include "ztcommon/ZTLogSources.h"

namespace {

const char* FullNameOf(const CModuleRef& rRef) { return rRef.GetFullNameCStr() ? rRef.GetFullNameCStr() : ""; }

bool IsPresent(const zt::IntrusivePtr<CModuleRepository>& spRepo, const zt::LogSite& site = zt::LogSite()) {
  if (spRepo) return true;
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Had NULL repository in repository list.");
  return false;
}

}  // namespace

bool CModuleRepositoryList::AddRepository(zt::IntrusivePtr<CModuleRepository> spObjRepository) {
  if (!ZT_CHECK_HANDED_IN(spObjRepository)) return false;
  m_vecRepositories.push_back(std::move(spObjRepository));
  return true;
}

std::shared_ptr<CModuleDesc> CModuleRepositoryList::LoadModuleDesc(CKeltorPool* pPool,
                                                                   const CModuleRef& rObjModuleRef) {
  for (const zt::IntrusivePtr<CModuleRepository>& spRepo : m_vecRepositories) {
    if (!IsPresent(spRepo) || !spRepo->ContainsModule(rObjModuleRef)) continue;
    if (std::shared_ptr<CModuleDesc> spDesc = spRepo->LoadModuleDesc(pPool, rObjModuleRef)) return spDesc;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Repository claimed it contained module %s, but failed to load it.",
           FullNameOf(rObjModuleRef));
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
         "Module ref %s not found in repository - are you sure the case sensitivity is correct?",
         FullNameOf(rObjModuleRef));
  return nullptr;
}

bool CModuleRepositoryList::DoesModuleExist(const CModuleRef& rObjModuleRef) {
  for (const zt::IntrusivePtr<CModuleRepository>& spRepo : m_vecRepositories) {
    if (IsPresent(spRepo) && spRepo->ContainsModule(rObjModuleRef)) return true;
  }
  return false;
}

bool CModuleRepositoryList::GetModuleDirectory(const CModuleRef& rObjModuleRef, CZTString& rStrDirectory) {
  for (const zt::IntrusivePtr<CModuleRepository>& spRepo : m_vecRepositories) {
    if (!IsPresent(spRepo) || !spRepo->ContainsModule(rObjModuleRef)) continue;
    if (spRepo->GetModuleDirectory(rObjModuleRef, rStrDirectory)) return true;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Failed to generate module directory from repository that claimed to contain module %s",
           FullNameOf(rObjModuleRef));
  }
  if (!ZT_CHECK(!m_vecRepositories.empty())) return false;
  const zt::IntrusivePtr<CModuleRepository>& spRepo = m_vecRepositories.front();
  if (!ZT_CHECK_NOT_NULL(spRepo)) return false;
  if (!spRepo->GetModuleDirectory(rObjModuleRef, rStrDirectory)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to generate module directory for module %s",
           FullNameOf(rObjModuleRef));
    return false;
  }
  return true;
}

bool CModuleRepositoryList::GetModuleDependencyList(CKeltorPool* pPool, const CModuleRef& rObjModuleRef,
                                                    std::set<CZTString>& rSetModuleNames) {
  // Worked through with a list of its own rather than by recursion, so that a long chain of
  // imports costs no stack.
  std::vector<CModuleRef> vecPending{rObjModuleRef};
  while (!vecPending.empty()) {
    const CModuleRef objModuleRef = vecPending.back();
    vecPending.pop_back();
    std::shared_ptr<CModuleDesc> spObjModDesc = LoadModuleDesc(pPool, objModuleRef);
    if (!ZT_CHECK_NOT_NULL(spObjModDesc)) return false;
    const std::vector<CModuleImportInfo>& rImports = spObjModDesc->GetImports();
    // Reversed onto the list, so that imports are followed in file order.
    for (auto it = rImports.rbegin(); it != rImports.rend(); ++it) {
      const CModuleRef& rImportRef = it->GetModuleRef();
      if (rImportRef.IsBaseModuleRef() || !rImportRef.GetFullNameCStr()) continue;
      if (rSetModuleNames.insert(CZTString(rImportRef.GetFullNameCStr())).second) vecPending.push_back(rImportRef);
    }
  }
  return true;
}

bool CModuleRepositoryList::GetAllModules(CKeltorPool* pPool, std::vector<CModuleRef>& rVecModules) {
  for (const zt::IntrusivePtr<CModuleRepository>& spRepo : m_vecRepositories) {
    if (!ZT_CHECK_NOT_NULL(spRepo)) continue;
    if (!spRepo->GetAllModules(pPool, rVecModules)) zt_LogCallFailed("spRepo->GetAllModules(pPool, rVecModules)");
  }
  return true;
}

bool CModuleRepositoryList::QueryModules(CKeltorPool* pPool, const CModuleRef& rQueryModule,
                                         std::vector<CModuleRef>& rVecMatchingModules) {
  for (const zt::IntrusivePtr<CModuleRepository>& spRepo : m_vecRepositories) {
    if (!ZT_CHECK_NOT_NULL(spRepo)) continue;
    if (!spRepo->QueryModules(pPool, rQueryModule, rVecMatchingModules)) {
      zt_LogCallFailed("spRepo->QueryModules(pPool, rQueryModule, rVecMatchingModules)");
      return false;
    }
  }
  return true;
}
