#include "appengine/CSharedAppData.h"

#include <filesystem>

#include "ztcommon/ZTLog.h"

std::shared_ptr<CSharedAppData> CSharedAppData::Create(const CZTString& rStrAppPath, const CZTString& rStrSystemPath,
                                                       const CZTString& rStrSavePath,
                                                       const std::vector<CZTString>& rListModuleLoadPaths) {
  auto spAppData = std::make_shared<CSharedAppData>();
  if (!spAppData->InitPaths(rStrAppPath, rStrSystemPath, rStrSavePath)) {
    zt_LogCallFailed("spAppData->InitPaths(rStrAppPath, rStrSystemPath, rStrSavePath)");
    return nullptr;
  }
  if (!spAppData->InitModuleRepos(rListModuleLoadPaths)) {
    zt_LogCallFailed("spAppData->InitModuleRepos(rListModuleLoadPaths)");
    return nullptr;
  }
  return spAppData;
}

bool CSharedAppData::InitPaths(const CZTString& rStrAppPath, const CZTString& rStrSystemPath,
                               const CZTString& rStrSavePath) {
  if (!ZT_CHECK(!rStrAppPath.empty())) return false;
  m_strAppPath = rStrAppPath;
  m_strSystemPath = rStrSystemPath;
  m_strSavePath = rStrSavePath;
  const std::filesystem::path pathApp(std::string(rStrAppPath.c_str()));
  m_strBinDirName = pathApp.parent_path().filename().string().c_str();
  return true;
}

bool CSharedAppData::InitModuleRepos(const std::vector<CZTString>& rListModuleLoadPaths) {
  m_listModuleLoadPaths = rListModuleLoadPaths;
  return true;
}
