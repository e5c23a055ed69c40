#include "virizorave/notices/CNotice.h"

#include <unordered_map>

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

using NoticeTypeRegistry = std::unordered_map<uint32_t, CNoticeTypeInfo>;

// Made by the first registration, so it outlives every registration object.
NoticeTypeRegistry& Registry() {
  static NoticeTypeRegistry s_registry;
  return s_registry;
}

}  // namespace

bool CNotice::ReadNoticeFromStream(uint32_t uiType, CNoticeConnection* pConnection, CSimpleStream* pStream) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  if (!ZT_CHECK_HANDED_IN(pStream)) return false;
  const CNoticeTypeInfo* pInfo = FindNoticeType(uiType);
  const PFReadNoticeFromStream pfReadNoticeFromStream = pInfo ? pInfo->m_pfReadNoticeFromStream : nullptr;
  if (!ZT_CHECK_NOT_NULL(pfReadNoticeFromStream)) return false;
  if (!pfReadNoticeFromStream(pConnection, pStream)) {
    zt_LogCallFailed("pfReadNoticeFromStream(pConnection, pStream)");
    return false;
  }
  return true;
}

bool CNotice::RegisterNoticeType(uint32_t uiType, const char* szName, PFReadNoticeFromStream pfReadNoticeFromStream) {
  if (!ZT_CHECK_HANDED_IN(pfReadNoticeFromStream)) return false;
  CNoticeTypeInfo& rTypeInfo = Registry()[uiType];
  if (!ZT_CHECK(rTypeInfo.m_pfReadNoticeFromStream == 0)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already registered notice type 0x%08X as %s, now registering as %s",
           uiType, rTypeInfo.m_strName.c_str(), szName ? szName : "");
    return false;
  }
  rTypeInfo.m_pfReadNoticeFromStream = pfReadNoticeFromStream;
  rTypeInfo.m_strName = szName ? szName : "";
  return true;
}

bool CNotice::UnregisterNoticeType(uint32_t uiType) {
  // Looked up without creating: a type never registered must stay unknown to the readers.
  auto it = Registry().find(uiType);
  if (!ZT_CHECK_NOT_NULL_AS(it == Registry().end() ? nullptr : it->second.m_pfReadNoticeFromStream,
                            "rTypeInfo.m_pfReadNoticeFromStream"))
    return false;
  CNoticeTypeInfo& rTypeInfo = it->second;
  rTypeInfo.m_pfReadNoticeFromStream = nullptr;
  rTypeInfo.m_strName.clear();
  return true;
}

const CNoticeTypeInfo* CNotice::FindNoticeType(uint32_t uiType) {
  const NoticeTypeRegistry& rRegistry = Registry();
  auto it = rRegistry.find(uiType);
  return it == rRegistry.end() ? nullptr : &it->second;
}

CNoticeTypeRegistration::CNoticeTypeRegistration(uint32_t uiType, const char* szName,
                                                 PFReadNoticeFromStream pfReadNoticeFromStream)
    : m_uiType(uiType) {
  if (!CNotice::RegisterNoticeType(uiType, szName, pfReadNoticeFromStream))
    zt_LogCallFailed("CNotice::RegisterNoticeType(uiType, szName, pfReadNoticeFromStream)");
}

CNoticeTypeRegistration::~CNoticeTypeRegistration() {
  if (!CNotice::UnregisterNoticeType(m_uiType)) zt_LogCallFailed("CNotice::UnregisterNoticeType(m_uiType)");
}

bool CallbackWriteNoticeToBuffer(CDoubleBufferedStream::CBuffer* pBuffer, void* pvUserData) {
  if (!ZT_CHECK_HANDED_IN(pBuffer)) return false;
  if (!ZT_CHECK_HANDED_IN(pvUserData)) return false;
  auto* pUserData = static_cast<NoticeWriteUserData*>(pvUserData);
  CNotice* pNotice = pUserData->m_pNotice;
  if (!ZT_CHECK_NOT_NULL(pNotice)) return false;
  CSimpleStream_WriteDoubleBuffered objNoticeStream(pBuffer);
  if (!pNotice->WriteNoticeToStream(pUserData->m_pConnection, &objNoticeStream)) {
    zt_LogCallFailed("pNotice->WriteNoticeToStream(pUserData->m_pConnection, &objNoticeStream)");
    return false;
  }
  return true;
}
