// Stand-ins for the file functions that memory-mapped files need: mapping one window of a file,
// and setting a file's length through a handle of its own. Errors are errno values.
//
//   zt::platform::FileWindow window;
//   if (window.Open(path, false, uiAlignedOffset, nLength) == FileWindow::Result::Ok)
//     std::memcpy(pDest, window.Data(), nLength);
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace zt::platform {

// Access rights and the creation disposition named the way resize failures are reported.
constexpr uint32_t kFileAccessRead = 0x80000000u;
constexpr uint32_t kFileAccessWrite = 0x40000000u;
constexpr uint32_t kFileOpenExisting = 3;

// Mapping offsets must be multiples of this (the page size).
uint64_t GetMapAlignment();

// One mapped window of a file. The file is held open while the window is.
class FileWindow {
 public:
  enum class Result { Ok, OpenFailed, BeyondEnd, MapFailed };

  FileWindow() = default;
  ~FileWindow() { Close(); }
  FileWindow(const FileWindow&) = delete;
  FileWindow& operator=(const FileWindow&) = delete;

  // Maps [uiOffset, uiOffset + nLength); uiOffset is a multiple of GetMapAlignment(). A file now
  // shorter than the range is refused (BeyondEnd, with the size found in GetSizeFound) because
  // touching pages past its end would kill the process.
  Result Open(const std::filesystem::path& path, bool bWritable, uint64_t uiOffset, std::size_t nLength);
  void Close();
  bool IsOpen() const { return m_pData != nullptr; }
  uint8_t* Data() const { return m_pData; }
  int GetError() const { return m_nError; }
  uint64_t GetSizeFound() const { return m_uiSizeFound; }

 private:
  int m_nFd = -1;
  uint8_t* m_pData = nullptr;
  std::size_t m_nLength = 0;
  int m_nError = 0;
  uint64_t m_uiSizeFound = 0;
};

// Sets the length of an existing file, opening it with the given access and closing it again.
// A new tail reads as zeros.
class FileResizer {
 public:
  enum class Result { Ok, OpenFailed, ResizeFailed };
  static Result Resize(const std::filesystem::path& path, bool bWritable, uint64_t uiNewSize, int* pnError);
};

}  // namespace zt::platform
