// Stand-ins for the Windows known folders, after the XDG base-directory rules.
#pragma once

#include <filesystem>
#include <optional>

namespace zt::platform {

// The user's roaming application-data folder: $XDG_DATA_HOME, else ~/.local/share. Created when
// missing; empty when neither variable leads to a folder that exists or can be made.
std::optional<std::filesystem::path> GetUserDataFolder();
// The user's settings folder: $XDG_CONFIG_HOME, else ~/.config (not created).
std::optional<std::filesystem::path> GetUserConfigFolder();

}  // namespace zt::platform
