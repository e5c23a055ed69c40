#include "platform/VirtualMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The leak checker scans only the heap, stacks and globals: engine values that live in reserved
// pages would leave everything they alone point to looking leaked, so their pages are scanned too.
#if defined(__SANITIZE_ADDRESS__)
#define ZT_SCAN_RESERVED_FOR_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ZT_SCAN_RESERVED_FOR_LEAKS 1
#endif
#endif
#ifdef ZT_SCAN_RESERVED_FOR_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

namespace zt::platform {

std::size_t GetSystemPageSize() {
  static const std::size_t s_nPageSize = [] {
    const long n = sysconf(_SC_PAGESIZE);
    return n > 0 ? static_cast<std::size_t>(n) : std::size_t{4096};
  }();
  return s_nPageSize;
}

void* ReserveAddressSpace(std::size_t nBytes) {
  if (nBytes == 0) return nullptr;
  void* pv = mmap(nullptr, nBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (pv == MAP_FAILED) return nullptr;
#ifdef ZT_SCAN_RESERVED_FOR_LEAKS
  __lsan_register_root_region(pv, nBytes);
#endif
  return pv;
}

bool ReleaseAddressSpace(void* pvBase, std::size_t nBytes) {
  if (!pvBase || munmap(pvBase, nBytes) != 0) return false;
#ifdef ZT_SCAN_RESERVED_FOR_LEAKS
  __lsan_unregister_root_region(pvBase, nBytes);
#endif
  return true;
}

bool CommitPages(void* pvBase, std::size_t nBytes) {
  return pvBase && mprotect(pvBase, nBytes, PROT_READ | PROT_WRITE) == 0;
}

bool DecommitPages(void* pvBase, std::size_t nBytes) {
  if (!pvBase) return false;
  // Dropping the contents first gives the pages back to the system; taking the access away makes
  // any later touch of a stale pointer fault instead of reading zeros.
  if (madvise(pvBase, nBytes, MADV_DONTNEED) != 0) return false;
  return mprotect(pvBase, nBytes, PROT_NONE) == 0;
}

namespace {

struct MapLine {
  uint64_t uStart = 0, uEnd = 0;
  bool bAccessible = false, bExecutable = false;
  std::string strPath;  // empty for anonymous memory
};

bool ParseMapLine(const std::string& strLine, MapLine& rOut) {
  std::istringstream in(strLine);
  std::string strRange, strPerms, strOffset, strDevice, strInode;
  if (!(in >> strRange >> strPerms >> strOffset >> strDevice >> strInode)) return false;
  const auto nDash = strRange.find('-');
  if (nDash == std::string::npos || strPerms.size() < 3) return false;
  try {
    rOut.uStart = std::stoull(strRange.substr(0, nDash), nullptr, 16);
    rOut.uEnd = std::stoull(strRange.substr(nDash + 1), nullptr, 16);
  } catch (...) {
    return false;
  }
  if (rOut.uEnd < rOut.uStart) return false;
  rOut.bAccessible = strPerms[0] != '-' || strPerms[1] != '-' || strPerms[2] != '-';
  rOut.bExecutable = strPerms[2] == 'x';
  std::getline(in >> std::ws, rOut.strPath);
  // "[heap]", "[stack]", "[vdso]" and the like are the process's own anonymous memory.
  if (!rOut.strPath.empty() && rOut.strPath.front() == '[') rOut.strPath.clear();
  return true;
}

}  // namespace

AddressSpaceFigures ParseAddressSpaceMaps(std::string_view text) {
  std::vector<MapLine> vecLines;
  std::set<std::string> setImages;
  std::istringstream in{std::string(text)};
  for (std::string strLine; std::getline(in, strLine);) {
    MapLine line;
    if (!ParseMapLine(strLine, line)) continue;
    if (!line.strPath.empty() && line.bExecutable) setImages.insert(line.strPath);
    vecLines.push_back(std::move(line));
  }
  AddressSpaceFigures figures;
  for (const MapLine& line : vecLines) {
    const uint64_t uSize = line.uEnd - line.uStart;
    uint64_t* puCommitted = &figures.uPrivateCommitted;
    uint64_t* puReserved = &figures.uPrivateReserved;
    if (!line.strPath.empty()) {
      const bool bImage = setImages.count(line.strPath) != 0;
      puCommitted = bImage ? &figures.uImageCommitted : &figures.uMappedCommitted;
      puReserved = bImage ? &figures.uImageReserved : &figures.uMappedReserved;
    }
    *puReserved += uSize;
    if (line.bAccessible) *puCommitted += uSize;
  }
  return figures;
}

bool QueryAddressSpace(AddressSpaceFigures& rFigures) {
  std::ifstream file("/proc/self/maps");
  if (!file) return false;
  const std::string strText{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  rFigures = ParseAddressSpaceMaps(strText);
  return true;
}

}  // namespace zt::platform
