// Playable parameters and server addresses: what the host names as the game to run and the server
// to serve on or connect to, turned into module names, folders and addresses.
#include <dlfcn.h>
#include <limits.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "appengine/CSharedAppData.h"
#include "trelmar/CExtension.h"
#include "ztcommon/CInt.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// The longest library file name the start accepts, terminator included: the system's path limit
// (a name dladdr gives is never longer).
constexpr std::size_t kMaxLibraryFileChars = PATH_MAX;
constexpr int32_t kRendererNone = 0;
constexpr int32_t kRendererOpenGL = 1;
constexpr int32_t kRendererDirectX = 2;
constexpr int32_t kMaxPort = 65535;

// Every separator splits, so empty parts are kept.
std::vector<CZTString> SplitKeepingEmpty(const char* szText, char chSeparator) {
  std::vector<CZTString> listParts(1);
  for (const char* pch = szText; *pch; ++pch) {
    if (*pch == chSeparator)
      listParts.emplace_back();
    else
      listParts.back().push_back(*pch);
  }
  return listParts;
}

bool StripSuffix(CZTString& rStr, const char* szSuffix) {
  const std::size_t nSuffix = std::strlen(szSuffix);
  if (rStr.size() < nSuffix || rStr.compare(rStr.size() - nSuffix, nSuffix, szSuffix) != 0) return false;
  rStr.resize(rStr.size() - nSuffix);
  return true;
}

bool IsFolder(const std::filesystem::path& rPath) {
  std::error_code ec;
  return std::filesystem::is_directory(rPath, ec);
}

bool IsFile(const std::filesystem::path& rPath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(rPath, ec);
}

CZTString ToText(const std::filesystem::path& rPath) { return CZTString(rPath.string().c_str()); }

}  // namespace

std::shared_ptr<CSharedAppData> CExtension::ParsePlayable(const TE2Playable& rPlayable, CZTString& strServerModule,
                                                          CZTString& strClientModule, CZTString& strUIModule,
                                                          CZTString& strLocaleModule, int32_t& eRenderer) {
  Dl_info objInfo{};
  if (!dladdr(reinterpret_cast<const void*>(&CExtension::ParsePlayable), &objInfo) || !objInfo.dli_fname) {
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR, "Failed to obtain current module handle.");
    return nullptr;
  }
  return ParsePlayableForLibrary(objInfo.dli_fname, rPlayable, strServerModule, strClientModule, strUIModule,
                                 strLocaleModule, eRenderer);
}

std::shared_ptr<CSharedAppData> CExtension::ParsePlayableForLibrary(const char* szLibraryFile,
                                                                    const TE2Playable& rPlayable,
                                                                    CZTString& strServerModule,
                                                                    CZTString& strClientModule, CZTString& strUIModule,
                                                                    CZTString& strLocaleModule, int32_t& eRenderer) {
  if (!ZT_CHECK_AS(rPlayable.m_layerCount > 0, "rPlayable.m_layerCount > 0")) return nullptr;
  if (!ZT_CHECK_HANDED_IN(rPlayable.m_aszLayerDirs)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(rPlayable.m_szParams)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(rPlayable.m_szLocale)) return nullptr;

  const std::size_t nNumChars = szLibraryFile ? std::strlen(szLibraryFile) : 0;
  if (!ZT_CHECK(nNumChars > 0)) return nullptr;
  if (!ZT_CHECK_AS(nNumChars < kMaxLibraryFileChars, "nNumChars < PATH_MAX")) return nullptr;

  const std::filesystem::path pathLibrary(szLibraryFile);
  const CZTString strAppPath = ToText(pathLibrary);
  const CZTString strSystemPath = ToText(pathLibrary.parent_path().parent_path() / "system");

  std::vector<CZTString> listModuleLoadPaths;
  CZTString strSavePath;
  for (uint32_t i = 0; i < rPlayable.m_layerCount; ++i) {
    const char* szLayerDir = rPlayable.m_aszLayerDirs[i];
    if (!ZT_CHECK_NOT_NULL(szLayerDir)) return nullptr;
    const std::filesystem::path pathLayer(szLayerDir);
    if (IsFolder(pathLayer / "modules")) listModuleLoadPaths.push_back(ToText(pathLayer / "modules"));
    if (strSavePath.empty() && IsFile(pathLayer / "save.xml")) {
      strSavePath = ToText(pathLayer / "save.xml");
      ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Found save path: %s", strSavePath.c_str());
    }
  }

  std::shared_ptr<CSharedAppData> spAppData =
      CSharedAppData::Create(strAppPath, strSystemPath, strSavePath, listModuleLoadPaths);
  if (!spAppData) {
    zt_LogCreationFailed("spAppData");
    return nullptr;
  }

  std::vector<CZTString> listParts = SplitKeepingEmpty(rPlayable.m_szParams, '|');
  if (listParts.size() == 3) {
    strServerModule = listParts[0];
    strClientModule = listParts[1];
    strUIModule = listParts[2];
  } else if (listParts.size() == 2) {
    if (StripSuffix(listParts[0], "(client)"))
      strClientModule = listParts[0];
    else
      strServerModule = listParts[0];
    strUIModule = listParts[1];
  } else {
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR, "Invalid playable params: '%s'", rPlayable.m_szParams);
    return nullptr;
  }

  eRenderer = kRendererNone;
  if (StripSuffix(strUIModule, "(opengl)"))
    eRenderer = kRendererOpenGL;
  else if (StripSuffix(strUIModule, "(directx)"))
    eRenderer = kRendererDirectX;

  strLocaleModule = rPlayable.m_szLocale;
  ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO, "Parsed playable into server=%s client=%s ui=%s locale=%s",
         strServerModule.c_str(), strClientModule.c_str(), strUIModule.c_str(), strLocaleModule.c_str());
  return spAppData;
}

bool CExtension::ParseServerAddress(const char* szServerAddress, CZTString& strServer, int32_t& nServerPort,
                                    CZTString& strLocalServerID) {
  if (!ZT_CHECK_HANDED_IN(szServerAddress)) return false;
  if (!*szServerAddress) return true;

  std::vector<CZTString> listServerParts = SplitKeepingEmpty(szServerAddress, ':');
  if (!ZT_CHECK(listServerParts.size() >= 2)) {
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR, "Invalid server address '%s'", szServerAddress);
    return false;
  }
  strServer = listServerParts.front();
  listServerParts.erase(listServerParts.begin());

  if (strServer == "LOCAL") {
    nServerPort = -1;
    CZTString strID;
    for (std::size_t i = 0; i < listServerParts.size(); ++i) {
      if (i) strID += ':';
      strID += listServerParts[i];
    }
    strLocalServerID = strID;
    if (strLocalServerID.empty()) {
      ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR, "Invalid server address '%s'", szServerAddress);
      return false;
    }
    return true;
  }

  if (!ZT_CHECK(listServerParts.size() == 1)) {
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR, "Invalid server address '%s'", szServerAddress);
    return false;
  }
  int32_t nPort = 0;
  if (!CInt::FromString(listServerParts[0], nPort)) {
    // The conversion writes its failure value into the port, like any output written before a
    // failure.
    nServerPort = nPort;
    zt_LogCallFailed("CInt::FromString(listServerParts[0], rnServerPort)");
    return false;
  }
  // A port that does not fit in 16 bits would name another port once it reaches the socket.
  if (!ZT_CHECK(nPort >= 0 && nPort <= kMaxPort)) {
    ZT_LOG(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_ERROR, "Invalid server address '%s'", szServerAddress);
    return false;
  }
  nServerPort = nPort;
  strLocalServerID.clear();
  return true;
}

bool CExtension::CreatePlayableParams(const CZTString& strServerModule, const CZTString& strClientModule,
                                      const CZTString& strUIModule, CZTString& rStrPlayableParams) {
  if (strClientModule.empty())
    rStrPlayableParams = strServerModule + "|" + strUIModule;
  else
    rStrPlayableParams = strServerModule + "|" + strClientModule + "|" + strUIModule;
  return true;
}

CZTString CExtension::MakeLocalServerAddress(const CZTString& strLocalServerID) {
  return CZTString("LOCAL:") + strLocalServerID;
}
