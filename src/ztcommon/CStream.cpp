#include "ztcommon/CStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <utf8.h>
#include <vector>

#include "ztcommon/ZTLogSources.h"

// These lines keep the names they were first logged under.
namespace {
constexpr zt::LogSiteName kReadSite{"CStream::Read", "CStream"};
}  // namespace

namespace {

// Strings are read in pieces of this size, so that even where the stream cannot tell how much it
// holds, a forged count costs no more memory than the bytes that really arrive.
constexpr std::size_t kReadPiece = 64 * 1024;

void LogPrematureEnd(std::size_t nCount) {
  ZT_LOG_AT(g_LogSrc_ZTCommon, 1, kReadSite, "CStream::Read found premature end of file trying to read %zu bytes.",
            nCount);
}

void PutLittleEndian(unsigned char* pOut, uint64_t nValue, std::size_t nBytes) {
  for (std::size_t i = 0; i < nBytes; ++i) pOut[i] = static_cast<unsigned char>(nValue >> (8 * i));
}

uint64_t GetLittleEndian(const unsigned char* pIn, std::size_t nBytes) {
  uint64_t nValue = 0;
  for (std::size_t i = 0; i < nBytes; ++i) nValue |= static_cast<uint64_t>(pIn[i]) << (8 * i);
  return nValue;
}

std::unique_ptr<char[]> CopyToCharArray(const char* pText, std::size_t nLength) {
  auto pArray = std::make_unique<char[]>(nLength + 1);  // value-initialised: ends in a zero byte
  if (nLength > 0) std::memcpy(pArray.get(), pText, nLength);
  return pArray;
}

}  // namespace

CStream::CStream() = default;

CStream::~CStream() = default;

void CStream::SetStream(std::unique_ptr<std::iostream> pStream) { m_pStream = std::move(pStream); }

int64_t CStream::GetWritePosition() {
  if (!m_pStream) return 0;
  return static_cast<int64_t>(static_cast<std::streamoff>(m_pStream->tellp()));
}

void CStream::Seek(int64_t nPosition) {
  if (!m_pStream) return;
  m_pStream->clear();
  m_pStream->seekg(static_cast<std::streamoff>(nPosition));
  m_pStream->seekp(static_cast<std::streamoff>(nPosition));
}

void CStream::SeekToEnd() {
  if (!m_pStream) return;
  m_pStream->clear();
  m_pStream->seekg(0, std::ios::end);
  m_pStream->seekp(0, std::ios::end);
}

int64_t CStream::GetReadPosition() {
  if (!m_pStream) return 0;
  return static_cast<int64_t>(static_cast<std::streamoff>(m_pStream->tellg()));
}

int64_t CStream::TellWrite() { return CStream::GetWritePosition(); }

void CStream::OutputDebugInfo() {
  std::printf("Serialized Object Stream - %lld bytes written\n", static_cast<long long>(GetWritePosition()));
  std::fflush(stdout);
}

uint32_t CStream::GetStreamFlags() { return 0; }

void CStream::Write(const void* pBytes, std::size_t nCount) {
  if (!m_pStream || nCount == 0) return;
  m_pStream->write(static_cast<const char*>(pBytes), static_cast<std::streamsize>(nCount));
}

void CStream::WriteInt32(int32_t nValue) { WriteUInt32(static_cast<uint32_t>(nValue)); }

void CStream::WriteUInt32(uint32_t nValue) {
  unsigned char aBytes[4];
  PutLittleEndian(aBytes, nValue, sizeof(aBytes));
  Write(aBytes, sizeof(aBytes));
}

void CStream::WriteInt64(int64_t nValue) {
  unsigned char aBytes[8];
  PutLittleEndian(aBytes, static_cast<uint64_t>(nValue), sizeof(aBytes));
  Write(aBytes, sizeof(aBytes));
}

void CStream::WriteCString(const char* szText) {
  // A null text still writes a count, so that the records after it stay where readers expect them.
  if (!ZT_CHECK_HANDED_IN(szText)) szText = "";
  const std::size_t nLength = std::strlen(szText);
  WriteUInt32(static_cast<uint32_t>(nLength));
  if (nLength > 0) Write(szText, nLength);
}

void CStream::WriteString(const CZTString& str) { WriteCString(str.c_str()); }

void CStream::WriteCompactString(const CZTCompactString& str) { WriteCString(str.GetText()); }

bool CStream::IsAtEnd() {
  if (!m_pStream) return true;
  const bool bAtEnd = std::iostream::traits_type::eq_int_type(m_pStream->peek(), std::iostream::traits_type::eof());
  m_pStream->clear();
  return bAtEnd;
}

void CStream::Read(void* pDest, std::size_t nCount) {
  auto* pBytes = static_cast<char*>(pDest);
  if (IsAtEnd()) {
    std::memset(pBytes, 0, nCount);
    LogPrematureEnd(nCount);
    return;
  }
  const std::size_t nGot = ReadAvailable(pBytes, nCount);
  if (nGot < nCount) {
    // The part the stream could not supply must not be left as whatever the caller's memory held.
    std::memset(pBytes + nGot, 0, nCount - nGot);
    LogPrematureEnd(nCount);
  }
}

int32_t CStream::ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }

uint32_t CStream::ReadUInt32() {
  unsigned char aBytes[4];
  Read(aBytes, sizeof(aBytes));
  return static_cast<uint32_t>(GetLittleEndian(aBytes, sizeof(aBytes)));
}

int64_t CStream::ReadInt64() {
  unsigned char aBytes[8];
  Read(aBytes, sizeof(aBytes));
  return static_cast<int64_t>(GetLittleEndian(aBytes, sizeof(aBytes)));
}

int64_t CStream::BytesLeftToRead() {
  if (!m_pStream) return 0;
  m_pStream->clear();
  const std::streampos posRead = m_pStream->tellg();
  if (posRead == std::streampos(-1)) return -1;
  m_pStream->seekg(0, std::ios::end);
  const std::streampos posEnd = m_pStream->tellg();
  m_pStream->seekg(posRead);
  if (posEnd == std::streampos(-1)) {
    m_pStream->clear();
    return -1;
  }
  return std::max<int64_t>(0, static_cast<std::streamoff>(posEnd) - static_cast<std::streamoff>(posRead));
}

int32_t CStream::ReadStringCount(std::size_t nUnitSize, const char* szFunction) {
  const int32_t nCount = ReadInt32();
  if (nCount <= 0) return 0;
  const int64_t nBytesLeft = BytesLeftToRead();
  const int64_t nBytesWanted = static_cast<int64_t>(nCount) * static_cast<int64_t>(nUnitSize);
  if (nBytesLeft >= 0 && nBytesWanted > nBytesLeft) {
    ZT_LOG_AT(g_LogSrc_ZTCommon, 1, (zt::LogSiteName{szFunction, "CStream"}),
              "String of %d characters is longer than the %lld bytes left in the stream.", nCount,
              static_cast<long long>(nBytesLeft));
    // Consumes the rest, as a read of the whole string would have, so that the next read reports
    // the end instead of interpreting string bytes as records.
    m_pStream->seekg(0, std::ios::end);
    return 0;
  }
  return nCount;
}

std::size_t CStream::ReadAvailable(char* pDest, std::size_t nCount) {
  if (!m_pStream) return 0;
  m_pStream->read(pDest, static_cast<std::streamsize>(nCount));
  const auto nGot = static_cast<std::size_t>(m_pStream->gcount());
  if (nGot < nCount) m_pStream->clear();
  return nGot;
}

std::vector<char> CStream::ReadBytesUpTo(std::size_t nBytes) {
  std::vector<char> vecBytes;
  while (vecBytes.size() < nBytes) {
    const std::size_t nOld = vecBytes.size();
    const std::size_t nPiece = std::min(kReadPiece, nBytes - nOld);
    vecBytes.resize(nOld + nPiece);
    const std::size_t nGot = ReadAvailable(vecBytes.data() + nOld, nPiece);
    if (nGot < nPiece) {
      vecBytes.resize(nOld + nGot);
      LogPrematureEnd(nBytes);
      break;
    }
  }
  return vecBytes;
}

std::unique_ptr<char[]> CStream::ReadString8() {
  const int32_t nCount = ReadStringCount(1, "CStream::ReadString8");
  if (nCount == 0) return CopyToCharArray("", 0);
  const std::vector<char> vecBytes = ReadBytesUpTo(static_cast<std::size_t>(nCount));
  return CopyToCharArray(vecBytes.data(), vecBytes.size());
}

std::unique_ptr<char[]> CStream::ReadString16() {
  const int32_t nCount = ReadStringCount(2, "CStream::ReadString16");
  if (nCount == 0) return CopyToCharArray("", 0);
  const std::vector<char> vecBytes = ReadBytesUpTo(static_cast<std::size_t>(nCount) * 2);
  std::vector<char16_t> vecUnits(vecBytes.size() / 2 + 1, u'\0');
  for (std::size_t i = 0; i + 1 < vecUnits.size(); ++i)
    vecUnits[i] = static_cast<char16_t>(
        GetLittleEndian(reinterpret_cast<const unsigned char*>(vecBytes.data()) + 2 * i, 2));
  CZTString strText;
  try {
    strText = CZTString::FromUCS2(vecUnits.data());
  } catch (const utf8::exception&) {
    // Stored bytes are outside input: a broken text must not take the reading process down.
    ZT_LOG(g_LogSrc_ZTCommon, 1, "CStream::ReadString16 found invalid UTF-16 text.");
    strText.clear();
  }
  return CopyToCharArray(strText.data(), strText.size());
}

std::unique_ptr<char[]> CStream::ReadCharArray() {
  switch (m_nCharWidth) {
    case CHAR_WIDTH_8:
      return ReadString8();
    case CHAR_WIDTH_16:
      return ReadString16();
    default:
      return nullptr;
  }
}

void CStream::ReadString(CZTString& rOut) {
  const std::unique_ptr<char[]> pText = ReadCharArray();
  rOut = pText ? pText.get() : "";
}

void CStream::ReadCompactString(CZTCompactString& rOut) {
  const std::unique_ptr<char[]> pText = ReadCharArray();
  rOut.Assign(pText ? pText.get() : nullptr);
}
