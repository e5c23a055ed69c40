// The one way module content names a file or folder under a module directory: "\" is read as
// "/", absolute names and ".." are refused, each component is matched exactly first and then,
// failing that, by the single entry that differs only in ASCII letter case (with a warning), and
// the result must stay inside a given root even through symbolic links.
//
//   std::filesystem::path pathFile;
//   if (zt::content::ResolvePath(pathModuleDir, "Units.xml", pathRepoRoot, pathFile)) ...
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "ztcommon/ZTLogSite.h"

namespace zt::content {

// The name with "\" turned into "/".
std::string NormaliseSeparators(std::string_view svName);

// One relative component: not empty, not "." or "..", no separator of either kind, no NUL.
bool IsSinglePathComponent(std::string_view svName);

// Whether pathInside, with every symbolic link followed, lies within pathRoot (also followed).
// Never throws; a file-system error answers false.
bool IsWithin(const std::filesystem::path& pathInside, const std::filesystem::path& pathRoot);

// Finds svRelative under pathDir as described above. False when it is refused, missing, matched
// by several entries without regard to case, or leads out of pathRoot. Never throws.
bool ResolvePath(const std::filesystem::path& pathDir, std::string_view svRelative,
                 const std::filesystem::path& pathRoot, std::filesystem::path& rPathResult,
                 const zt::LogSite& site = zt::LogSite());

}  // namespace zt::content
