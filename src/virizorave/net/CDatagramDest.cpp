#include "virizorave/net/CDatagramDest.h"

#include "virizorave/io/CDoubleBufferedStream.h"
#include "virizorave/net/CDatagramConnection.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

bool CDatagramDest::ReceiveDatagram(CDatagramConnection* pConnection, CDoubleBufferedStream& rStream,
                                    uint32_t uiDatagramID) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  if (!ZT_CHECK(uiDatagramID != CDatagramConnection::INVALID_DATAGRAM_ID)) return false;

  uint8_t abyHeader[CDoubleBufferedStream::kHeaderSize];
  // A lost link: nothing reached the stream, and the owner notices the missing link.
  if (!pConnection->ReceiveData(abyHeader, sizeof(abyHeader))) return true;
  const auto objHeader = keltor::LittleEndian<CDoubleBufferedStream::DatagramHeader>::Get(abyHeader);
  // The size comes from the peer: bounded before anything is held for it.
  if (!pConnection->AcceptIncomingDatagramSize(objHeader.m_uiSize)) return false;

  if (!rStream.StartWritingDatagram(objHeader)) {
    zt_LogCallFailed("rStream.StartWritingDatagram(objHeader)");
    return false;
  }
  uint8_t aucData[RECEIVE_CHUNK_SIZE];
  uint32_t uiReceived = 0;
  while (uiReceived < objHeader.m_uiSize) {
    const uint32_t uiReceiveSize = std::min(objHeader.m_uiSize - uiReceived, RECEIVE_CHUNK_SIZE);
    if (!pConnection->ReceiveData(aucData, static_cast<int>(uiReceiveSize))) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "<= %s - PARTIAL DG #%u type=%u size=%u",
             pConnection->GetAddress().GetText().c_str(), uiDatagramID, objHeader.m_uiType, objHeader.m_uiSize);
      if (!rStream.DiscardUnfinishedWrittenDatagram()) zt_LogCallFailed("rStream.DiscardUnfinishedWrittenDatagram()");
      return true;
    }
    const uint8_t* pucData = aucData;
    if (!rStream.WriteDatagramBody(pucData, uiReceiveSize)) {
      zt_LogCallFailed("rStream.WriteDatagramBody(pucData, uiReceiveSize)");
      return false;
    }
    uiReceived += uiReceiveSize;
  }
  if (!rStream.FinishWritingDatagram()) {
    zt_LogCallFailed("rStream.FinishWritingDatagram()");
    return false;
  }

  ++m_nDatagramsReceived;
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_uiDatagramsSinceAck;
  m_uiLastDatagramIDReceived = uiDatagramID;
  if (m_uiDatagramsSinceAck >= DATAGRAMS_PER_ACK) {
    // One due acknowledgement is one work item; a newer number replaces one not sent yet.
    if (m_uiNextDgramIDToAck == CDatagramConnection::INVALID_DATAGRAM_ID && !pConnection->IncReadyToSendCount())
      zt_LogCallFailed("pConnection->IncReadyToSendCount()");
    m_uiNextDgramIDToAck = uiDatagramID;
    m_uiDatagramsSinceAck = 0;
  }
  return true;
}

bool CDatagramDest::SendAck(CDatagramConnection* pConnection) {
  if (!ZT_CHECK_HANDED_IN(pConnection)) return false;
  uint32_t uiNextDgramIDToAck = CDatagramConnection::INVALID_DATAGRAM_ID;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    uiNextDgramIDToAck = m_uiNextDgramIDToAck;
    if (uiNextDgramIDToAck == CDatagramConnection::INVALID_DATAGRAM_ID) return true;
    m_uiNextDgramIDToAck = CDatagramConnection::INVALID_DATAGRAM_ID;
    if (!pConnection->DecReadyToSendCount()) zt_LogCallFailed("pConnection->DecReadyToSendCount()");
  }
  if (!pConnection->SendNetMsg_Ack(uiNextDgramIDToAck)) {
    zt_LogCallFailed("pConnection->SendNetMsg_Ack(uiNextDgramIDToAck)");
    return false;
  }
  return true;
}

uint32_t CDatagramDest::GetLastDatagramIDReceived() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_uiLastDatagramIDReceived;
}

uint32_t CDatagramDest::GetNextDgramIDToAck() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_uiNextDgramIDToAck;
}

uint32_t CDatagramDest::GetDatagramsSinceAck() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_uiDatagramsSinceAck;
}
