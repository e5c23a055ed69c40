// CSharedAppData: what the application instances of one start share: where the extension library
// lives, its system folder, the save file to load (if any) and the folders modules load from.
//
//   auto spAppData = CSharedAppData::Create(strLib, strSystem, strSave, listModuleFolders);
//   spAppData->GetBinDirName();   // "bin" for /opt/game/bin/libengine.so
#pragma once

#include <memory>
#include <vector>

#include "ztcommon/CZTString.h"

class CSharedAppData {
 public:
  // Null after "Creation of %s failed" or "Call %s failed" for the step that refused.
  static std::shared_ptr<CSharedAppData> Create(const CZTString& rStrAppPath, const CZTString& rStrSystemPath,
                                                const CZTString& rStrSavePath,
                                                const std::vector<CZTString>& rListModuleLoadPaths);

  bool InitPaths(const CZTString& rStrAppPath, const CZTString& rStrSystemPath, const CZTString& rStrSavePath);
  bool InitModuleRepos(const std::vector<CZTString>& rListModuleLoadPaths);

  const CZTString& GetAppPath() const { return m_strAppPath; }
  const CZTString& GetSystemPath() const { return m_strSystemPath; }
  const CZTString& GetSavePath() const { return m_strSavePath; }
  // The last component of the folder that holds the library.
  const CZTString& GetBinDirName() const { return m_strBinDirName; }
  const std::vector<CZTString>& GetModuleLoadPaths() const { return m_listModuleLoadPaths; }

 private:
  CZTString m_strAppPath;
  CZTString m_strSystemPath;
  CZTString m_strSavePath;
  CZTString m_strBinDirName;
  std::vector<CZTString> m_listModuleLoadPaths;
};
