#include "virizorave/modules/ContentPath.h"

#include <system_error>
#include <vector>

#include "ztcommon/ZTLogSources.h"

namespace fs = std::filesystem;

namespace zt::content {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::vector<std::string> SplitComponents(std::string_view svName) {
  std::vector<std::string> vec;
  std::size_t nStart = 0;
  while (nStart <= svName.size()) {
    const std::size_t nSlash = svName.find('/', nStart);
    const std::size_t nEnd = nSlash == std::string_view::npos ? svName.size() : nSlash;
    if (nEnd > nStart) vec.emplace_back(svName.substr(nStart, nEnd - nStart));
    if (nSlash == std::string_view::npos) break;
    nStart = nSlash + 1;
  }
  return vec;
}

}  // namespace

std::string NormaliseSeparators(std::string_view svName) {
  std::string str(svName);
  for (char& c : str) {
    if (c == '\\') c = '/';
  }
  return str;
}

bool IsSinglePathComponent(std::string_view svName) {
  if (svName.empty() || svName == "." || svName == "..") return false;
  return svName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsWithin(const fs::path& pathInside, const fs::path& pathRoot) {
  std::error_code ec;
  const fs::path pathRealRoot = fs::canonical(pathRoot, ec);
  if (ec) return false;
  const fs::path pathReal = fs::weakly_canonical(pathInside, ec);
  if (ec) return false;
  auto itRoot = pathRealRoot.begin();
  auto it = pathReal.begin();
  for (; itRoot != pathRealRoot.end(); ++itRoot, ++it) {
    if (it == pathReal.end() || *it != *itRoot) return false;
  }
  return true;
}

bool ResolvePath(const fs::path& pathDir, std::string_view svRelative, const fs::path& pathRoot, fs::path& rPathResult,
                 const zt::LogSite& site) {
  const std::string strName = NormaliseSeparators(svRelative);
  if (strName.empty() || strName.front() == '/' || strName.find('\0') != std::string::npos) return false;
  const std::vector<std::string> vecComponents = SplitComponents(strName);
  if (vecComponents.empty()) return false;
  fs::path pathCur = pathDir;
  std::error_code ec;
  for (const std::string& strComponent : vecComponents) {
    if (strComponent == "." || strComponent == "..") return false;
    const fs::path pathExact = pathCur / strComponent;
    if (fs::exists(fs::symlink_status(pathExact, ec)) && !ec) {
      pathCur = pathExact;
      continue;
    }
    ec.clear();
    fs::path pathFound;
    int nMatches = 0;
    for (fs::directory_iterator it(pathCur, ec), itEnd; !ec && it != itEnd; it.increment(ec)) {
      const std::string strEntry = it->path().filename().string();
      if (EqualsIgnoringCase(strEntry, strComponent)) {
        ++nMatches;
        pathFound = it->path();
      }
    }
    if (nMatches != 1) {
      if (nMatches > 1) {
        ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
                  "Content path '%s' matches %d entries that differ only in letter case", strName.c_str(), nMatches);
      }
      return false;
    }
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_WARN, site, "Content path '%s' found as '%s' only by ignoring letter case",
              (pathCur / strComponent).string().c_str(), pathFound.string().c_str());
    pathCur = pathFound;
  }
  if (!IsWithin(pathCur, pathRoot)) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Content path '%s' leads out of '%s'", pathCur.string().c_str(),
              pathRoot.string().c_str());
    return false;
  }
  rPathResult = pathCur;
  return true;
}

}  // namespace zt::content
