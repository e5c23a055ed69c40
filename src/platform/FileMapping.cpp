#include "platform/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zt::platform {

uint64_t GetMapAlignment() {
  static const uint64_t s_uiAlignment = [] {
    const long nPage = sysconf(_SC_PAGESIZE);
    return nPage > 0 ? static_cast<uint64_t>(nPage) : uint64_t{4096};
  }();
  return s_uiAlignment;
}

FileWindow::Result FileWindow::Open(const std::filesystem::path& path, bool bWritable, uint64_t uiOffset,
                                    std::size_t nLength) {
  Close();
  m_nError = 0;
  m_uiSizeFound = 0;
  const int nFd = ::open(path.c_str(), (bWritable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (nFd < 0) {
    m_nError = errno;
    return Result::OpenFailed;
  }
  struct stat st {};
  if (::fstat(nFd, &st) != 0) {
    m_nError = errno;
    ::close(nFd);
    return Result::OpenFailed;
  }
  m_uiSizeFound = static_cast<uint64_t>(st.st_size);
  if (nLength == 0 || uiOffset > m_uiSizeFound || m_uiSizeFound - uiOffset < nLength) {
    ::close(nFd);
    return Result::BeyondEnd;
  }
  const int nProtection = bWritable ? (PROT_READ | PROT_WRITE) : PROT_READ;
  // Readers go through the window front to back, so its pages are faulted in at once.
  const int nFlags = MAP_SHARED | (bWritable ? 0 : MAP_POPULATE);
  void* pv = ::mmap(nullptr, nLength, nProtection, nFlags, nFd, static_cast<off_t>(uiOffset));
  if (pv == MAP_FAILED) {
    m_nError = errno;
    ::close(nFd);
    return Result::MapFailed;
  }
  m_nFd = nFd;
  m_pData = static_cast<uint8_t*>(pv);
  m_nLength = nLength;
  return Result::Ok;
}

void FileWindow::Close() {
  if (m_pData) ::munmap(m_pData, m_nLength);
  if (m_nFd >= 0) ::close(m_nFd);
  m_pData = nullptr;
  m_nLength = 0;
  m_nFd = -1;
}

namespace {

// Growth by up to this much is written as zeros instead of left as a hole.
constexpr uint64_t kFilledGrowth = 4 * 1024 * 1024;
alignas(4096) const uint8_t g_abZeros[1024 * 1024] = {};

// Writes zeros over [uiFrom, uiTo). Pages of a hole that a mapping touches are read and zeroed one
// at a time; written ones are already in the page cache, in large pieces, and their disk space is
// reserved now, so a full disk is reported here rather than as a fault while the window is filled.
bool FillWithZeros(int nFd, uint64_t uiFrom, uint64_t uiTo) {
  while (uiFrom < uiTo) {
    const std::size_t nCount = static_cast<std::size_t>(std::min<uint64_t>(uiTo - uiFrom, sizeof(g_abZeros)));
    const ssize_t nWritten = ::pwrite(nFd, g_abZeros, nCount, static_cast<off_t>(uiFrom));
    if (nWritten <= 0) {
      if (nWritten < 0 && errno == EINTR) continue;
      if (nWritten == 0) errno = ENOSPC;
      return false;
    }
    uiFrom += static_cast<uint64_t>(nWritten);
  }
  return true;
}

}  // namespace

FileResizer::Result FileResizer::Resize(const std::filesystem::path& path, bool bWritable, uint64_t uiNewSize,
                                        int* pnError) {
  *pnError = 0;
  const int nFd = ::open(path.c_str(), (bWritable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (nFd < 0) {
    *pnError = errno;
    return Result::OpenFailed;
  }
  Result result = Result::Ok;
  struct stat st {};
  const bool bFill = bWritable && ::fstat(nFd, &st) == 0 && uiNewSize > static_cast<uint64_t>(st.st_size) &&
                     uiNewSize - static_cast<uint64_t>(st.st_size) <= kFilledGrowth;
  if (bFill) {
    if (!FillWithZeros(nFd, static_cast<uint64_t>(st.st_size), uiNewSize)) {
      *pnError = errno;
      result = Result::ResizeFailed;
      // Leave the file as it was.
      if (::ftruncate(nFd, st.st_size) != 0) {
      }
    }
  } else if (uiNewSize > static_cast<uint64_t>(INT64_MAX) || ::ftruncate(nFd, static_cast<off_t>(uiNewSize)) != 0) {
    *pnError = uiNewSize > static_cast<uint64_t>(INT64_MAX) ? EFBIG : errno;
    result = Result::ResizeFailed;
  }
  ::close(nFd);
  return result;
}

}  // namespace zt::platform
