#include "ztcommon/CFileStream.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

std::ios::openmode ToOpenMode(uint32_t uiMode) {
  std::ios::openmode mode = std::ios::binary;
  if (uiMode & CFileStream::MODE_READ) mode |= std::ios::in;
  if (uiMode & CFileStream::MODE_WRITE) mode |= std::ios::out;
  if (uiMode & CFileStream::MODE_TRUNCATE) mode |= std::ios::trunc;
  if (uiMode & CFileStream::MODE_AT_END) mode |= std::ios::ate;
  return mode;
}

uint32_t ModeFor(bool bInput) { return bInput ? CFileStream::MODE_READ : CFileStream::MODE_WRITE; }

// File names are UTF-8; on this system the path takes those bytes as they are.
std::filesystem::path ToPath(const CZTString& strFileName) { return std::filesystem::path(strFileName.ToStd()); }

}  // namespace

CFileStream::CFileStream(const char* szFileName, bool bInput)
    : m_strFileName(szFileName ? szFileName : ""), m_bInput(bInput) {
  Open(m_strFileName, ModeFor(bInput));
}

CFileStream::CFileStream(const CZTString& strFileName) : m_strFileName(strFileName), m_bInput(true) {
  Open(m_strFileName, MODE_READ);
}

CFileStream::~CFileStream() { Close(); }

bool CFileStream::Open(const char* szFileName, bool bInput) {
  return Open(CZTString(szFileName ? szFileName : ""), ModeFor(bInput));
}

bool CFileStream::Open(const CZTString& strFileName, uint32_t uiMode) {
  const std::ios::openmode mode = ToOpenMode(uiMode);
  if (!m_pFile) {
    auto pFile = std::make_unique<std::fstream>(ToPath(strFileName), mode);
    m_pFile = pFile.get();
    SetStream(std::move(pFile));
  } else {
    if (m_pFile->is_open()) m_pFile->close();
    // A failed open leaves the stream failed, so that reads report the end; a good one starts clean.
    m_pFile->open(ToPath(strFileName), mode);
    if (m_pFile->is_open()) m_pFile->clear();
  }
  if (m_pFile->is_open()) m_pFile->rdbuf()->pubsync();
  return m_pFile->is_open();
}

bool CFileStream::IsOpen() const { return m_pFile && m_pFile->is_open(); }

void CFileStream::Close() {
  if (IsOpen()) m_pFile->close();
}

void CFileStream::OutputDebugInfo() {
  std::printf("Serialized Object File - name: \"%s\" input=%d\n", m_strFileName.c_str(), m_bInput ? 1 : 0);
  std::fflush(stdout);
}
