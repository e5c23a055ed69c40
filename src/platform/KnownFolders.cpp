#include "platform/KnownFolders.h"

#include <cstdlib>
#include <system_error>

namespace zt::platform {
namespace {
std::optional<std::filesystem::path> FromEnvironment(const char* szVariable, const char* szHomeRelative) {
  if (const char* sz = std::getenv(szVariable); sz && *sz == '/') return std::filesystem::path(sz);
  if (const char* szHome = std::getenv("HOME"); szHome && *szHome)
    return std::filesystem::path(szHome) / szHomeRelative;
  return std::nullopt;
}
}  // namespace

std::optional<std::filesystem::path> GetUserDataFolder() {
  auto folder = FromEnvironment("XDG_DATA_HOME", ".local/share");
  if (!folder) return std::nullopt;
  std::error_code ec;
  std::filesystem::create_directories(*folder, ec);
  if (!std::filesystem::is_directory(*folder, ec)) return std::nullopt;
  return folder;
}

std::optional<std::filesystem::path> GetUserConfigFolder() {
  return FromEnvironment("XDG_CONFIG_HOME", ".config");
}

}  // namespace zt::platform
