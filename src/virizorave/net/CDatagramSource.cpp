#include "virizorave/net/CDatagramSource.h"

#include "virizorave/io/CDoubleBufferedStream.h"
#include "virizorave/net/CDatagramConnection.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

uint32_t CDatagramSource::GetNextDatagramID() {
  const uint32_t uiID = m_uiNextDatagramID;
  m_uiNextDatagramID = (uiID + 1) & CUnackedDatagramCache::DATAGRAM_ID_MASK;
  return uiID;
}

int32_t CDatagramSource::GetLastDgramAcked() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_nLastDgramAcked;
}

void CDatagramSource::SetLastDgramAcked(int32_t nDatagramID) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_nLastDgramAcked = nDatagramID;
}

// --- datagram connection: the passes that move datagrams over the connection's link

namespace {

constexpr int32_t kNoAck = -1;

}  // namespace

bool CDatagramSource::SetLastDgramAcked(CDatagramConnection* pConnection, uint32_t uiDatagramID) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  // One pending acknowledgement is one work item, however often the peer replaces it.
  if (m_nLastDgramAcked == kNoAck && uiDatagramID != CUnackedDatagramCache::INVALID_DATAGRAM_ID &&
      !pConnection->IncReadyToSendCount())
    zt_LogCallFailed("pConnection->IncReadyToSendCount()");
  m_nLastDgramAcked = static_cast<int32_t>(uiDatagramID);
  return true;
}

bool CDatagramSource::UpdateAcknowledgedDatagrams(CDatagramConnection* pConnection) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  int32_t nDatagramToAck = kNoAck;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    nDatagramToAck = m_nLastDgramAcked;
    m_nLastDgramAcked = kNoAck;
    if (nDatagramToAck != kNoAck && !pConnection->DecReadyToSendCount())
      zt_LogCallFailed("pConnection->DecReadyToSendCount()");
  }
  if (nDatagramToAck == kNoAck) return true;
  const auto uiDatagramToAck = static_cast<uint32_t>(nDatagramToAck);
  if (!m_objUnackedCache.AcknowledgeDatagrams(uiDatagramToAck)) {
    zt_LogCallFailed("m_objUnackedCache.AcknowledgeDatagrams(uiDatagramToAck)");
    return false;
  }
  return true;
}

namespace {

// Sends one body region straight from the cache; a region of 0 bytes sends nothing.
bool SendRegion(CDatagramConnection* pConnection, const void* pv, uint32_t uiSize) {
  return uiSize == 0 || pConnection->SendData(pv, static_cast<int>(uiSize));
}

}  // namespace

bool CDatagramSource::SendDatagrams(CDatagramConnection* pConnection, CDoubleBufferedStream& rStream) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  while (rStream.GetReadableByteCount() > 0) {
    CDoubleBufferedStream::DatagramHeader objHeader;
    if (!rStream.StartReadingDatagram(objHeader)) {
      zt_LogCallFailed("rStream.StartReadingDatagram(objHeader)");
      return false;
    }
    // A full cache pauses sending until acknowledgements free room; the datagram stays first.
    if (!m_objUnackedCache.HasSpaceForDatagram(objHeader.m_uiSize)) {
      if (!rStream.CancelReadingDatagram()) {
        zt_LogCallFailed("rStream.CancelReadingDatagram()");
        return false;
      }
      return true;
    }
    const uint32_t uiDatagramID = GetNextDatagramID();
    void* pvBodyBuffer1 = nullptr;
    uint32_t bodyBuffer1Size = 0;
    void* pvBodyBuffer2 = nullptr;
    if (!m_objUnackedCache.WriteDatagram(uiDatagramID, objHeader.m_uiType, objHeader.m_uiSize, &pvBodyBuffer1,
                                         &bodyBuffer1Size, &pvBodyBuffer2)) {
      zt_LogCallFailed(
          "m_objUnackedCache.WriteDatagram(uiDatagramID, objHeader.m_uiType, objHeader.m_uiSize, &pvBodyBuffer1, "
          "&bodyBuffer1Size, &pvBodyBuffer2)");
      (void)rStream.FinishReadingDatagram();
      return false;
    }
    const uint32_t bodyBuffer2Size = objHeader.m_uiSize - bodyBuffer1Size;
    if (bodyBuffer1Size > 0 && !rStream.ReadDatagramBody(pvBodyBuffer1, bodyBuffer1Size)) {
      zt_LogCallFailed("rStream.ReadDatagramBody(pvBodyBuffer1, bodyBuffer1Size)");
      (void)rStream.FinishReadingDatagram();
      return false;
    }
    if (pvBodyBuffer2 && bodyBuffer2Size > 0 && !rStream.ReadDatagramBody(pvBodyBuffer2, bodyBuffer2Size)) {
      zt_LogCallFailed("rStream.ReadDatagramBody(pvBodyBuffer2, bodyBuffer2Size)");
      (void)rStream.FinishReadingDatagram();
      return false;
    }
    if (!rStream.FinishReadingDatagram()) {
      zt_LogCallFailed("rStream.FinishReadingDatagram()");
      return false;
    }
    if (!pConnection->DecReadyToSendCount()) zt_LogCallFailed("pConnection->DecReadyToSendCount()");

    // From here on the datagram is in the cache: a send that fails leaves it for the resume.
    if (!pConnection->SendNetMsg_Datagram(uiDatagramID)) {
      zt_LogCallFailed("pConnection->SendNetMsg_Datagram(uiDatagramID)");
      return false;
    }
    uint8_t abyHeader[CDoubleBufferedStream::kHeaderSize];
    keltor::LittleEndian<CDoubleBufferedStream::DatagramHeader>::Put(objHeader, abyHeader);
    if (!pConnection->SendData(abyHeader, sizeof(abyHeader))) {
      zt_LogCallFailed("pConnection->SendData(&objHeader, sizeof(CDoubleBufferedStream::DatagramHeader))");
      return false;
    }
    if (!SendRegion(pConnection, pvBodyBuffer1, bodyBuffer1Size)) {
      zt_LogCallFailed("pConnection->SendData(pvBodyBuffer1, bodyBuffer1Size)");
      return false;
    }
    if (pvBodyBuffer2 && !SendRegion(pConnection, pvBodyBuffer2, bodyBuffer2Size)) {
      zt_LogCallFailed("pConnection->SendData(pvBodyBuffer2, bodyBuffer2Size)");
      return false;
    }
    ++m_uiDatagramsSent;
  }
  return true;
}

bool CDatagramSource::SendCachedDatagrams(CDatagramConnection* pConnection, uint32_t uiLastDatagramIDReceived) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  {
    // The handshake's numbers settle what the peer has; an acknowledgement not applied is stale.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nLastDgramAcked != kNoAck && !pConnection->DecReadyToSendCount())
      zt_LogCallFailed("pConnection->DecReadyToSendCount()");
    m_nLastDgramAcked = kNoAck;
  }
  if (!m_objUnackedCache.StartReading(uiLastDatagramIDReceived)) {
    zt_LogCallFailed("m_objUnackedCache.StartReading(uiLastDatagramIDReceived)");
    return false;
  }
  const zt::LogSite site;
  auto fail = [&](const char* szCall) {
    zt_LogCallFailed(szCall, site);
    if (!m_objUnackedCache.FinishReading()) zt_LogCallFailed("m_objUnackedCache.FinishReading()", site);
    return false;
  };
  while (m_objUnackedCache.HasDatagramsToRead()) {
    CUnackedDatagramCache::DatagramHeader objCacheHeader{};
    void* pvBodyBuffer1 = nullptr;
    uint32_t bodyBuffer1Size = 0;
    void* pvBodyBuffer2 = nullptr;
    if (!m_objUnackedCache.ReadDatagram(&objCacheHeader, &pvBodyBuffer1, &bodyBuffer1Size, &pvBodyBuffer2))
      return fail(
          "m_objUnackedCache.ReadDatagram(&objCacheHeader, &pvBodyBuffer1, &bodyBuffer1Size, &pvBodyBuffer2)");
    if (!pConnection->SendNetMsg_Datagram(objCacheHeader.m_uiDatagramID))
      return fail("pConnection->SendNetMsg_Datagram(objCacheHeader.m_uiDatagramID)");
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "=> %s - DG #%u type=%u size= %u",
           pConnection->GetAddress().GetText().c_str(), objCacheHeader.m_uiDatagramID, objCacheHeader.m_uiType,
           objCacheHeader.m_uiSize);
    uint8_t abySendHeader[CDoubleBufferedStream::kHeaderSize];
    keltor::LittleEndian<CDoubleBufferedStream::DatagramHeader>::Put(
        CDoubleBufferedStream::DatagramHeader{objCacheHeader.m_uiType, objCacheHeader.m_uiSize}, abySendHeader);
    if (!pConnection->SendData(abySendHeader, sizeof(abySendHeader)))
      return fail("pConnection->SendData(&objSendHeader, sizeof(objSendHeader))");
    const uint32_t bodyBuffer2Size = objCacheHeader.m_uiSize - bodyBuffer1Size;
    if (!SendRegion(pConnection, pvBodyBuffer1, bodyBuffer1Size))
      return fail("pConnection->SendData(pvBodyBuffer1, bodyBuffer1Size)");
    if (pvBodyBuffer2 && !SendRegion(pConnection, pvBodyBuffer2, bodyBuffer2Size))
      return fail("pConnection->SendData(pvBodyBuffer2, bodyBuffer2Size)");
    if (!m_objUnackedCache.AdvanceReadPointerByOneDatagram())
      return fail("m_objUnackedCache.AdvanceReadPointerByOneDatagram()");
    ++m_uiDatagramsSent;
  }
  if (!m_objUnackedCache.FinishReading()) {
    zt_LogCallFailed("m_objUnackedCache.FinishReading()");
    return false;
  }
  return true;
}
