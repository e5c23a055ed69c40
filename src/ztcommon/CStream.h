// CStream: the byte stream of serialised data. It writes and reads raw little-endian integers and
// length-prefixed strings over a standard byte stream that a derived class supplies and this class
// owns.
//
//   stream.WriteInt32(7);
//   stream.WriteString(strName);          // uint32 count, then the bytes, no terminator
//   ...
//   int32_t n = stream.ReadInt32();       // 0, and a logged premature end, when the bytes run out
//   stream.ReadString(strName);
//
// Every reader treats the stream as outside input: a short stream yields zeros and a logged
// failure, and a string count larger than the bytes left is refused before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "ztcommon/CZTCompactString.h"
#include "ztcommon/CZTString.h"

class CStream {
 public:
  // Widths of stored strings: strings are always written 8-bit; older formats are read 16-bit.
  static constexpr int32_t CHAR_WIDTH_8 = 0;
  static constexpr int32_t CHAR_WIDTH_16 = 1;

  CStream();
  virtual ~CStream();
  CStream(const CStream&) = delete;
  CStream& operator=(const CStream&) = delete;

  // Positions are 64-bit, so that files past 2 GiB keep their true sizes and offsets.
  // For a stream written from its start, the number of bytes written.
  virtual int64_t GetWritePosition();
  // Moves both the read and the write pointer.
  virtual void Seek(int64_t nPosition);
  virtual void SeekToEnd();
  virtual int64_t GetReadPosition();
  virtual int64_t TellWrite();
  // Prints "Serialized Object Stream - <n> bytes written" to standard output.
  virtual void OutputDebugInfo();
  virtual uint32_t GetStreamFlags();

  int32_t GetCharWidth() const { return m_nCharWidth; }
  void SetCharWidth(int32_t nWidth) { m_nCharWidth = nWidth; }

  void Write(const void* pBytes, std::size_t nCount);
  void WriteInt32(int32_t nValue);
  void WriteUInt32(uint32_t nValue);
  void WriteInt64(int64_t nValue);
  void WriteCString(const char* szText);
  void WriteString(const CZTString& str);
  void WriteCompactString(const CZTCompactString& str);

  // Reads nCount bytes; whatever the stream cannot supply is zero-filled and logged.
  void Read(void* pDest, std::size_t nCount);
  int32_t ReadInt32();
  uint32_t ReadUInt32();
  int64_t ReadInt64();
  // A new NUL-terminated UTF-8 text; never null.
  std::unique_ptr<char[]> ReadString8();
  std::unique_ptr<char[]> ReadString16();
  // ReadString8 or ReadString16 by the stream's width; null for any other width.
  std::unique_ptr<char[]> ReadCharArray();
  void ReadString(CZTString& rOut);
  void ReadCompactString(CZTCompactString& rOut);

  // Peeks at the next byte; the stream's error state is cleared afterwards.
  bool IsAtEnd();

 protected:
  // Hands the stream its underlying byte stream, which it then owns.
  void SetStream(std::unique_ptr<std::iostream> pStream);
  std::iostream* GetStream() const { return m_pStream.get(); }

 private:
  // The bytes between the read pointer and the end, or -1 when the stream cannot tell.
  int64_t BytesLeftToRead();
  // Reads a string count and checks it against what the stream still holds; nUnitSize bytes per
  // character. Returns the count, 0 for an empty or refused string.
  int32_t ReadStringCount(std::size_t nUnitSize, const char* szFunction);
  // Reads what the stream holds, up to nCount bytes, without logging; returns the count read.
  std::size_t ReadAvailable(char* pDest, std::size_t nCount);
  // Up to nBytes, growing only as bytes arrive; a short result is logged as a premature end.
  std::vector<char> ReadBytesUpTo(std::size_t nBytes);

  std::unique_ptr<std::iostream> m_pStream;
  int32_t m_nCharWidth = CHAR_WIDTH_8;
};
