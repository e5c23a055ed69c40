// CMemMapFile: access to a file through one memory-mapped window at a time. Memory use stays at
// the window size however large the file is; windows start at any offset.
//
//   CMemMapFile file("out.bin", CMemMapFile::FLAG_WRITE_NEW_FILE);
//   if (void* pv = file.CreateMap(0, 4096, true))     // grows the file to 4096 bytes
//     std::memcpy(pv, bytes, 4096);
//
// The file may be resized only while nothing is mapped.
#pragma once

#include <cstdint>
#include <memory>

#include "ztcommon/CZTString.h"

// The window size a memory-mapped file stream asks for.
constexpr uint32_t DEFAULT_MEMMAP_SIZE = 1024 * 1024;

class CMemMapFile {
 public:
  static constexpr uint32_t FLAG_WRITE = 1;
  // Only with FLAG_WRITE: resize the file to 0 bytes after opening.
  static constexpr uint32_t FLAG_TRUNCATE = 2;
  // Only with FLAG_WRITE: delete an existing file and create an empty one first.
  static constexpr uint32_t FLAG_CREATE = 4;
  static constexpr uint32_t FLAG_WRITE_NEW_FILE = FLAG_WRITE | FLAG_TRUNCATE | FLAG_CREATE;

  // Opens the file when the name is not empty; check IsOpen.
  explicit CMemMapFile(const CZTString& rStrFilename = CZTString(), uint32_t uiFlags = 0);
  ~CMemMapFile();
  CMemMapFile(const CMemMapFile&) = delete;
  CMemMapFile& operator=(const CMemMapFile&) = delete;

  // A failed open leaves the object closed.
  bool Open(const CZTString& rStrFilename, uint32_t uiFlags);
  bool Close();

  bool IsOpen() const { return m_pFileData != nullptr; }
  bool IsMapped() const { return m_pvRawData != nullptr; }
  bool IsWritable() const { return m_bWritable; }
  uint64_t GetFileSize() const { return m_uiFileSize; }

  // Maps [uiOffset, uiOffset + mapSize) and returns its first byte. Past the end of the file it
  // fails unless the file is writable and bGrow is set, in which case the file grows first.
  void* CreateMap(uint64_t uiOffset, uint32_t mapSize, bool bGrow = false);
  bool DestroyMap();

  // REQUIRES: open and not mapped.
  bool ResizeFile(uint64_t uiNewSize);
  bool Extend(uint64_t uiAmount);

  // The upper bound is strict: a range ending exactly at the window's end counts as outside.
  bool IsRangeInCurMap(uint64_t uiOffset, uint32_t size) const {
    return uiOffset >= m_uiMapOffset && uiOffset - m_uiMapOffset < m_mapSize &&
           size < m_mapSize - (uiOffset - m_uiMapOffset);
  }
  void* GetDataAtFileOffset(uint64_t uiFileOffset);

 private:
  struct FileData;

  CZTString m_strFilename;
  bool m_bWritable = false;
  uint64_t m_uiFileSize = 0;
  uint64_t m_uiMapOffset = 0;
  uint32_t m_mapSize = 0;
  uint8_t* m_pvRawData = nullptr;
  std::unique_ptr<FileData> m_pFileData;
};
