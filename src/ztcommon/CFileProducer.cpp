#include "ztcommon/CFileProducer.h"

#include <algorithm>
#include <fstream>

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

struct CDataProducerFile::FileData {
  std::ifstream m_objFileStream;
  uint64_t m_uiFileSize = 0;
};

CDataProducerFile::CDataProducerFile(const char* szFilename) {
  if (szFilename && !Open(szFilename)) zt_LogCallFailed("Open(szFilename)");
}

CDataProducerFile::~CDataProducerFile() {
  if (!Close()) zt_LogCallFailed("Close()");
}

bool CDataProducerFile::Open(const char* szFilename) {
  if (!ZT_CHECK_HANDED_IN(szFilename)) return false;
  Close();
  m_pFileData.reset(new FileData);
  std::ifstream& stream = m_pFileData->m_objFileStream;
  stream.open(szFilename, std::ios::in | std::ios::binary | std::ios::ate);
  if (!stream.is_open()) {
    ZT_LOG(g_LogSrc_ZTCommon, 1, "Failed to open file '%s'", szFilename);
    m_pFileData.reset();
    return false;
  }
  const std::streamoff nEnd = stream.tellg();
  m_pFileData->m_uiFileSize = nEnd > 0 ? static_cast<uint64_t>(nEnd) : 0;
  stream.seekg(0, std::ios::beg);
  m_uiBytesProduced = 0;
  return true;
}

bool CDataProducerFile::Close() {
  m_pFileData.reset();
  return true;
}

uint64_t CDataProducerFile::GetFileSize() {
  if (!ZT_CHECK_NOT_NULL(m_pFileData)) return 0;
  if (!ZT_CHECK(m_pFileData->m_objFileStream.good())) return 0;
  return m_pFileData->m_uiFileSize;
}

bool CDataProducerFile::HasMoreData() {
  return m_pFileData && m_pFileData->m_objFileStream.good() && m_uiBytesProduced < m_pFileData->m_uiFileSize;
}

uint64_t CDataProducerFile::GetBytesAvailable() {
  if (!m_pFileData || m_uiBytesProduced >= m_pFileData->m_uiFileSize) return 0;
  return m_pFileData->m_uiFileSize - m_uiBytesProduced;
}

bool CDataProducerFile::ProduceData(void* pvData, uint32_t* pByteCount) {
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  if (!ZT_CHECK_HANDED_IN(pByteCount)) return false;
  if (!ZT_CHECK_NOT_NULL(m_pFileData)) return false;
  std::ifstream& stream = m_pFileData->m_objFileStream;
  if (!ZT_CHECK(m_pFileData->m_objFileStream.good())) return false;
  const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(*pByteCount, GetBytesAvailable()));
  stream.read(static_cast<char*>(pvData), static_cast<std::streamsize>(n));
  if (!stream.good()) {
    ZT_LOG(g_LogSrc_ZTCommon, 1, "Failed to read %u bytes when %u were requested", n, *pByteCount);
    return false;
  }
  m_uiBytesProduced += n;
  *pByteCount = n;
  return true;
}
