#include "ztcommon/CMemMapFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/FileMapping.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
enum EMapMode : int32_t { MAP_MODE_READ_ONLY = 1, MAP_MODE_READ_WRITE = 2 };
}  // namespace

struct CMemMapFile::FileData {
  zt::platform::FileWindow fileMapped;
  std::filesystem::path pathFilename;
  int32_t modeAccess = MAP_MODE_READ_ONLY;
};

CMemMapFile::CMemMapFile(const CZTString& rStrFilename, uint32_t uiFlags) {
  if (!rStrFilename.empty() && !Open(rStrFilename, uiFlags)) zt_LogCallFailed("Open(rStrFilename, uiFlags)");
}

CMemMapFile::~CMemMapFile() {
  if (!Close()) zt_LogCallFailed("Close()");
}

bool CMemMapFile::Open(const CZTString& rStrFilename, uint32_t uiFlags) {
  if (IsOpen()) {
    if (!Close()) {
      zt_LogCallFailed("Close()");
      return false;
    }
    if (!ZT_CHECK_AS(m_pFileData == nullptr, "m_pFileData == 0")) return false;
  }
  m_pFileData.reset(new FileData);
  m_strFilename = rStrFilename;
  m_bWritable = false;
  m_uiFileSize = 0;
  m_pFileData->pathFilename = std::filesystem::path(rStrFilename.ToStd());
  const std::filesystem::path& path = m_pFileData->pathFilename;

  const bool bWrite = (uiFlags & FLAG_WRITE) != 0;
  if (bWrite) {
    m_pFileData->modeAccess = MAP_MODE_READ_WRITE;
    if (uiFlags & FLAG_CREATE) {
      std::error_code ec;
      if (std::filesystem::exists(path, ec) && !std::filesystem::remove(path, ec)) {
        zt_LogCallFailed("fs_remove(m_pFileData->pathFilename)");
        m_pFileData.reset();
        return false;
      }
      std::ofstream create(path, std::ios::out | std::ios::binary);
    }
    m_bWritable = true;
  }

  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    zt_LogIsFalse("fs_exists(m_pFileData->pathFilename)");
    ZT_LOG(g_LogSrc_ZTCommon, 1, "File '%s' doesn't exist for reading.", m_strFilename.c_str());
    m_pFileData.reset();
    m_bWritable = false;
    return false;
  }
  const std::uintmax_t uiSize = std::filesystem::file_size(path, ec);
  m_uiFileSize = ec ? 0 : static_cast<uint64_t>(uiSize);

  if (bWrite && (uiFlags & FLAG_TRUNCATE) && !ResizeFile(0)) {
    zt_LogCallFailed("ResizeFile(0)");
    m_pFileData.reset();
    m_bWritable = false;
    return false;
  }
  return true;
}

bool CMemMapFile::Close() {
  if (m_pFileData) {
    DestroyMap();
    m_pFileData.reset();
  }
  return true;
}

bool CMemMapFile::DestroyMap() {
  if (IsMapped()) {
    m_pFileData->fileMapped.Close();
    m_uiMapOffset = 0;
    m_mapSize = 0;
    m_pvRawData = nullptr;
  }
  return true;
}

bool CMemMapFile::ResizeFile(uint64_t uiNewSize) {
  if (!ZT_CHECK(IsOpen())) return false;
  if (!ZT_CHECK(!IsMapped())) return false;
  if (uiNewSize == m_uiFileSize) return true;
  m_pFileData->fileMapped.Close();

  const bool bWritable = m_pFileData->modeAccess == MAP_MODE_READ_WRITE;
  int nError = 0;
  switch (zt::platform::FileResizer::Resize(m_pFileData->pathFilename, bWritable, uiNewSize, &nError)) {
    case zt::platform::FileResizer::Result::Ok:
      m_uiFileSize = uiNewSize;
      return true;
    case zt::platform::FileResizer::Result::OpenFailed: {
      const uint32_t uiAccess = zt::platform::kFileAccessRead | (bWritable ? zt::platform::kFileAccessWrite : 0);
      ZT_LOG(g_LogSrc_ZTCommon, 0, "File open failed.  dwDesiredAccess=%x dwCreationDisposition=%x", uiAccess,
             zt::platform::kFileOpenExisting);
      if (nError == EEXIST)
        ZT_LOG(g_LogSrc_ZTCommon, 0, "Couldn't create new file %s because it already exists", m_strFilename.c_str());
      else
        ZT_LOG(g_LogSrc_ZTCommon, 0, "Can't open file %s for mem-mapping: Error=%d", m_strFilename.c_str(), nError);
      return false;
    }
    case zt::platform::FileResizer::Result::ResizeFailed:
      ZT_LOG(g_LogSrc_ZTCommon, 0, "Can't resize file %s to %llu, error=%d", m_strFilename.c_str(),
             static_cast<unsigned long long>(uiNewSize), nError);
      return false;
  }
  return false;
}

bool CMemMapFile::Extend(uint64_t uiAmount) {
  if (!ResizeFile(m_uiFileSize + uiAmount)) {
    zt_LogCallFailed("ResizeFile(m_uiFileSize + uiAmount)");
    return false;
  }
  return true;
}

void* CMemMapFile::CreateMap(uint64_t uiOffset, uint32_t mapSize, bool bGrow) {
  if (IsMapped() && !DestroyMap()) {
    zt_LogCallFailed("DestroyMap()");
    return nullptr;
  }
  if (!ZT_CHECK_NOT_NULL(m_pFileData)) return nullptr;
  if (!ZT_CHECK_AS(m_pvRawData == nullptr, "m_pvRawData == 0")) return nullptr;
  if (!ZT_CHECK(mapSize > 0)) return nullptr;

  const bool bWraps = uiOffset > UINT64_MAX - mapSize;
  if (bWraps || uiOffset + mapSize > m_uiFileSize) {
    if (!bWraps && IsWritable() && bGrow) {
      if (!ResizeFile(uiOffset + mapSize)) {
        zt_LogCallFailed("ResizeFile(uiOffset + mapSize)");
        return nullptr;
      }
    } else {
      ZT_LOG(g_LogSrc_ZTCommon, 0, "Offset %llu + map size %u goes beyond end of file of size %llu in %s",
             static_cast<unsigned long long>(uiOffset), mapSize, static_cast<unsigned long long>(m_uiFileSize),
             m_strFilename.c_str());
      return nullptr;
    }
  }

  const uint64_t uiDelta = uiOffset % zt::platform::GetMapAlignment();
  zt::platform::FileWindow& window = m_pFileData->fileMapped;
  const auto result = window.Open(m_pFileData->pathFilename, m_pFileData->modeAccess == MAP_MODE_READ_WRITE,
                                  uiOffset - uiDelta, static_cast<std::size_t>(uiDelta + mapSize));
  if (result == zt::platform::FileWindow::Result::BeyondEnd) {
    // Someone else shortened the file since we last sized it.
    ZT_LOG(g_LogSrc_ZTCommon, 0, "Offset %llu + map size %u goes beyond end of file of size %llu in %s",
           static_cast<unsigned long long>(uiOffset), mapSize,
           static_cast<unsigned long long>(window.GetSizeFound()), m_strFilename.c_str());
    return nullptr;
  }
  if (result != zt::platform::FileWindow::Result::Ok || !window.IsOpen()) {
    zt_LogIsFalse("m_pFileData->fileMapped.is_open()");
    ZT_LOG(g_LogSrc_ZTCommon, 0, "Failed to open '%s'.  modeAccess=%d", m_pFileData->pathFilename.c_str(),
           m_pFileData->modeAccess);
    return nullptr;
  }
  if (!window.Data()) {
    ZT_LOG(g_LogSrc_ZTCommon, 0, "Error mem-mapping file %s", m_strFilename.c_str());
    window.Close();
    return nullptr;
  }
  m_mapSize = mapSize;
  m_uiMapOffset = uiOffset;
  m_pvRawData = window.Data() + uiDelta;
  return m_pvRawData;
}

void* CMemMapFile::GetDataAtFileOffset(uint64_t uiFileOffset) {
  if (!IsRangeInCurMap(uiFileOffset, 0)) {
    zt_LogIsFalse("IsRangeInCurMap(uiFileOffset, 0)");
    return nullptr;
  }
  return m_pvRawData + (uiFileOffset - m_uiMapOffset);
}
