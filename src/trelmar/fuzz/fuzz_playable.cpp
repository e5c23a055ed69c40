// The host hands the extension a playable (layer folders, "server|client|ui" parameters, a locale)
// and a server address typed by a user: whatever the texts, parsing them must answer or refuse,
// never crash, read past a text or name a port outside 16 bits.
//
// Input lines: the server address, the playable parameters, the locale, then up to four layer
// folders below a scratch folder that has one layer with modules and a save file.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "trelmar/CExtension.h"

namespace {

// The scratch folder lives as long as the program and goes with it.
struct Scratch {
  Scratch() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz_playable_" + std::to_string(getpid()));
    std::filesystem::create_directories(path / "layer" / "modules");
    std::ofstream(path / "layer" / "save.xml") << "<save/>";
    strRoot = path.string();
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(strRoot, ec);
  }
  std::string strRoot;
};

const std::string& ScratchRoot() {
  static const Scratch s_scratch;
  return s_scratch.strRoot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  std::vector<std::string> vecLines(1);
  for (std::size_t i = 0; i < nSize; ++i) {
    if (pData[i] == '\n') {
      if (vecLines.size() == 7) break;
      vecLines.emplace_back();
    } else {
      vecLines.back() += static_cast<char>(pData[i]);
    }
  }
  vecLines.resize(std::max<std::size_t>(vecLines.size(), 3));

  CZTString strServer = "unchanged", strLocalID = "unchanged";
  int32_t nPort = -2;
  if (CExtension::ParseServerAddress(vecLines[0].c_str(), strServer, nPort, strLocalID)) {
    if (nPort < -2 || nPort > 65535) __builtin_trap();
    if (nPort == -1) {
      // A local address made from the id must read back as the same id.
      CZTString strAgainServer, strAgainID;
      int32_t nAgainPort = 0;
      const CZTString strAddress = CExtension::MakeLocalServerAddress(strLocalID);
      if (!CExtension::ParseServerAddress(strAddress.c_str(), strAgainServer, nAgainPort, strAgainID) ||
          strAgainID != strLocalID || nAgainPort != -1)
        __builtin_trap();
    }
  }

  std::vector<std::string> vecLayerDirs;
  for (std::size_t i = 3; i < vecLines.size(); ++i) vecLayerDirs.push_back(ScratchRoot() + "/" + vecLines[i]);
  if (vecLayerDirs.empty()) vecLayerDirs.push_back(ScratchRoot() + "/layer");
  std::vector<const char*> vecLayerPtrs;
  for (const std::string& str : vecLayerDirs) vecLayerPtrs.push_back(str.c_str());

  const TE2Playable playable{static_cast<uint32_t>(vecLayerPtrs.size()), vecLayerPtrs.data(), vecLines[1].c_str(),
                             vecLines[2].c_str()};
  CZTString strServerModule, strClientModule, strUIModule, strLocaleModule;
  int32_t eRenderer = -1;
  const std::string strLibrary = ScratchRoot() + "/bin/libengine.so";
  if (CExtension::ParsePlayableForLibrary(strLibrary.c_str(), playable, strServerModule, strClientModule, strUIModule,
                                          strLocaleModule, eRenderer)) {
    if (eRenderer < 0 || eRenderer > 2) __builtin_trap();
    CZTString strParams;
    (void)CExtension::CreatePlayableParams(strServerModule, strClientModule, strUIModule, strParams);
  }
  return 0;
}
