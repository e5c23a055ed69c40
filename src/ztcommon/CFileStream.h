// CFileStream: the object stream (CStream) over a file on disk. It adds only opening and closing;
// reading and writing go through CStream. The file is always opened in binary mode, so bytes are
// stored exactly as written.
//
//   CFileStream objOut("scene.bin", false);            // created or truncated
//   objOut.WriteInt32(7);
//   CFileStream objIn("scene.bin");                    // for reading
//   if (!objIn.IsOpen()) ...                           // the caller reports the failure
//   int32_t n = objIn.ReadInt32();
//
// File size, as callers take it: SeekToEnd(), then GetWritePosition(); SetPosition(0) goes back.
// Sizes and positions are 64-bit.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "ztcommon/CStream.h"
#include "ztcommon/CZTString.h"

class CFileStream : public CStream {
 public:
  // Open modes, combined as bits.
  static constexpr uint32_t MODE_READ = 1;
  static constexpr uint32_t MODE_WRITE = 2;
  static constexpr uint32_t MODE_TRUNCATE = 4;
  static constexpr uint32_t MODE_AT_END = 8;

  // Opens for reading when bInput, else for writing a new file (created or truncated).
  CFileStream(const char* szFileName, bool bInput);
  // Opens for reading.
  explicit CFileStream(const CZTString& strFileName);
  ~CFileStream() override;

  // Close what is open, then open the given file; the name and input flag the stream was made
  // with stay as they were. True when the file opened.
  bool Open(const char* szFileName, bool bInput);
  bool Open(const CZTString& strFileName, uint32_t uiMode);
  bool IsOpen() const;
  void Close();

  // Both the read and the write position to that byte offset from the start.
  void SetPosition(int64_t nPosition) { Seek(nPosition); }

  // Prints "Serialized Object File - name: "<name>" input=<0|1>" to standard output.
  void OutputDebugInfo() override;

  const CZTString& GetFileName() const { return m_strFileName; }
  bool IsInput() const { return m_bInput; }

 private:
  CZTString m_strFileName;
  bool m_bInput;
  // The stream CStream owns, seen as the file stream it is; null before the first open.
  std::fstream* m_pFile = nullptr;
};
