#include "virizorave/modules/CModuleRepository.h"

#include <cstring>
#include <string>
#include <system_error>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/ContentPath.h"
#include "ztcommon/ZTLogSources.h"

namespace fs = std::filesystem;

namespace {

// The folders a module may live in, in order of preference.
std::vector<std::vector<std::string>> Layouts(const char* szType, const char* szName) {
  return {{szType, szName}, {"zt", szType, szName, "1.0"}, {"save", szType, szName, "1.0"}};
}

fs::path Join(const fs::path& pathRoot, const std::vector<std::string>& vecParts) {
  fs::path path = pathRoot;
  for (const std::string& strPart : vecParts) path /= strPart;
  return path;
}

bool IsDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// A module's type and name become folder names: each must be exactly one.
bool HasLayoutNames(const CModuleRef& rRef) {
  return rRef.GetTypeCStr() && rRef.GetNameCStr() && zt::content::IsSinglePathComponent(rRef.GetTypeCStr()) &&
         zt::content::IsSinglePathComponent(rRef.GetNameCStr());
}

// The folders directly inside pathDir, in the file system's order; errors end the listing.
std::vector<fs::path> SubDirectories(const fs::path& pathDir) {
  std::vector<fs::path> vec;
  std::error_code ec;
  for (fs::directory_iterator it(pathDir, ec), itEnd; !ec && it != itEnd; it.increment(ec)) {
    std::error_code ecEntry;
    if (it->is_directory(ecEntry)) vec.push_back(it->path());
  }
  return vec;
}

}  // namespace

// ---- base ----

bool CModuleRepository::ContainsModule(const CModuleRef& rObjModule) {
  CZTString strFileName;
  if (!GetModuleFileNameA(rObjModule, strFileName)) {
    zt_LogCallFailed("GetModuleFileNameA(rObjModule, strFileName)");
    return false;
  }
  const fs::path pathFile(strFileName.ToStd());
  fs::path pathFound;
  return zt::content::ResolvePath(pathFile.parent_path(), pathFile.filename().string(),
                                  fs::path(GetRootDirectory().ToStd()), pathFound);
}

bool CModuleRepository::GetModuleFileNameA(const CModuleRef& rObjModule, CZTString& rStrFileName) {
  CZTString strDirectory;
  if (!GetModuleDirectory(rObjModule, strDirectory)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to get module directory for module %s",
           CKVString::CStr(rObjModule.GetFullName()));
    return false;
  }
  rStrFileName = (fs::path(strDirectory.ToStd()) / CModuleDesc::kDescFileName).string();
  return true;
}

std::shared_ptr<CModuleDesc> CModuleRepository::LoadModuleDesc(CKeltorPool* pPool, const CModuleRef& rObjModule) {
  CZTString strDirectory;
  if (!GetModuleDirectory(rObjModule, strDirectory)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create module directory for module %s",
           CKVString::CStr(rObjModule.GetFullName()));
    return nullptr;
  }
  auto spModuleDesc = std::make_shared<CModuleDesc>(rObjModule, strDirectory);
  if (!ZT_CHECK_NOT_NULL(spModuleDesc)) return nullptr;
  spModuleDesc->SetContainmentRoot(fs::path(GetRootDirectory().ToStd()));
  if (!spModuleDesc->Load(pPool)) {
    zt_LogCallFailed("spModuleDesc->Load(pPool)");
    return nullptr;
  }
  return spModuleDesc;
}

// ---- folder tree ----

bool CModuleRepositoryImpl::FindDirectory(const fs::path& pathParent, const char* szName, fs::path& rPathResult) {
  if (!ZT_CHECK_HANDED_IN(szName)) return false;
  std::error_code ec;
  for (fs::directory_iterator it(pathParent, ec), itEnd; !ec && it != itEnd; it.increment(ec)) {
    std::error_code ecEntry;
    if (it->is_directory(ecEntry) && it->path().filename().string() == szName) {
      rPathResult = it->path();
      return true;
    }
  }
  return false;
}

bool CModuleRepositoryImpl::ContainsModule(const CModuleRef& rObjModule) {
  const fs::path pathDir(m_strRootDirectory.ToStd());
  if (!ZT_CHECK_AS(IsDirectory(pathDir), "fs_is_directory(pathDir)")) return false;
  if (!HasLayoutNames(rObjModule)) return false;
  for (const std::vector<std::string>& vecLayout : Layouts(rObjModule.GetTypeCStr(), rObjModule.GetNameCStr())) {
    if (!IsDirectory(Join(pathDir, vecLayout))) continue;
    // The file system may ignore letter case; module names do not.
    fs::path pathCur = pathDir;
    for (const std::string& strPart : vecLayout) {
      if (!FindDirectory(pathCur, strPart.c_str(), pathCur)) return false;
    }
    if (!zt::content::IsWithin(pathCur, pathDir)) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Module directory '%s' leads out of repository '%s'",
             pathCur.string().c_str(), pathDir.string().c_str());
      return false;
    }
    return CModuleRepository::ContainsModule(rObjModule);
  }
  return false;
}

bool CModuleRepositoryImpl::GetModuleDirectory(const CModuleRef& rObjModule, CZTString& rStrDirectory) {
  if (!HasLayoutNames(rObjModule)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Module %s has no type and name that name a module directory",
           CKVString::CStr(rObjModule.GetFullName()) ? CKVString::CStr(rObjModule.GetFullName()) : "");
    return false;
  }
  const fs::path pathRoot(m_strRootDirectory.ToStd());
  const auto vecLayouts = Layouts(rObjModule.GetTypeCStr(), rObjModule.GetNameCStr());
  for (const std::vector<std::string>& vecLayout : vecLayouts) {
    const fs::path path = Join(pathRoot, vecLayout);
    if (IsDirectory(path)) {
      rStrDirectory = path.string();
      return true;
    }
  }
  rStrDirectory = Join(pathRoot, vecLayouts.front()).string();
  return true;
}

bool CModuleRepositoryImpl::GetAllModules(CKeltorPool* pPool, std::vector<CModuleRef>& rVecModules) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return false;
  for (const fs::path& pathType : SubDirectories(fs::path(m_strRootDirectory.ToStd()))) {
    for (const fs::path& pathName : SubDirectories(pathType)) {
      std::error_code ec;
      if (!fs::is_regular_file(pathName / CModuleDesc::kDescFileName, ec)) continue;
      KeltorPtr<CKVString> lvStrType = pPool->GetString(pathType.filename().string().c_str());
      KeltorPtr<CKVString> lvStrName = pPool->GetString(pathName.filename().string().c_str());
      if (!ZT_CHECK_NOT_NULL(lvStrType) || !ZT_CHECK_NOT_NULL(lvStrName)) return false;
      rVecModules.emplace_back(lvStrType, lvStrName);
    }
  }
  return true;
}

bool CModuleRepositoryImpl::QueryModules(CKeltorPool* pPool, const CModuleRef& rQueryModule,
                                         std::vector<CModuleRef>& rVecMatchingModules) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return false;
  const char* szQueryType = rQueryModule.GetTypeCStr();
  const char* szQueryName = rQueryModule.GetNameCStr();
  for (const fs::path& pathType : SubDirectories(fs::path(m_strRootDirectory.ToStd()))) {
    const std::string strType = pathType.filename().string();
    if (szQueryType && strType != szQueryType) continue;
    for (const fs::path& pathName : SubDirectories(pathType)) {
      const std::string strName = pathName.filename().string();
      if (szQueryName && strName != szQueryName) continue;
      KeltorPtr<CKVString> lvStrType = pPool->GetString(strType.c_str());
      KeltorPtr<CKVString> lvStrName = pPool->GetString(strName.c_str());
      if (!ZT_CHECK_NOT_NULL(lvStrType) || !ZT_CHECK_NOT_NULL(lvStrName)) return false;
      rVecMatchingModules.emplace_back(lvStrType, lvStrName);
    }
  }
  return true;
}
