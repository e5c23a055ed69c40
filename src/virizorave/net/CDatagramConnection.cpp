#include "virizorave/net/CDatagramConnection.h"

#include <random>

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

CDatagramConnection::CDatagramConnection(const zt::IClock& rClock)
    : CNetworkConnection(rClock),
      m_objIncomingStream(STREAM_BUFFER_SIZE, 0, "Incoming", rClock),
      m_objOutgoingStream(STREAM_BUFFER_SIZE, OUTGOING_WRITE_LIMIT, "Outgoing", rClock) {}

void CDatagramConnection::SetAddress(const CNetAddress& rAddress) {
  CNetworkConnection::SetAddress(rAddress);
  const std::string strText = rAddress.GetText();
  m_objIncomingStream.SetName(("From " + strText).c_str());
  m_objOutgoingStream.SetName(("To " + strText).c_str());
}

bool CDatagramConnection::IsReadyToSend() const {
  return IsConnected() && (GetReadyToSendCount() != 0 || IsKeepAliveDue());
}

bool CDatagramConnection::SendNetMsg(uint32_t uiType, uint32_t uiPayload, const zt::LogSite& site) {
  const uint32_t uiDatagramID = uiPayload;
  if (!::zt_Checked(uiDatagramID <= MAX_NET_MSG_PAYLOAD, &::zt_LogIsFalse, "uiDatagramID <= MAX_NET_MSG_PAYLOAD",
                    site))
    return false;
  const uint32_t uiMessage = (uiType << 24) | (uiPayload & MAX_NET_MSG_PAYLOAD);
  uint8_t abyMessage[4];
  keltor::LittleEndian<uint32_t>::Put(uiMessage, abyMessage);
  if (!SendData(abyMessage, sizeof(abyMessage))) {
    zt_LogCallFailed("SendData(&uiMessage, sizeof(uint32_t))", site);
    return false;
  }
  return true;
}

bool CDatagramConnection::SendNetMsg_Datagram(uint32_t uiDatagramID) {
  return SendNetMsg(NET_MSG_DATAGRAM, uiDatagramID, zt::LogSite());
}

bool CDatagramConnection::SendNetMsg_Ack(uint32_t uiDatagramID) {
  return SendNetMsg(NET_MSG_ACK, uiDatagramID, zt::LogSite());
}

bool CDatagramConnection::SendNetMsg_KeepAlive() {
  if (!SendNetMsg(NET_MSG_KEEP_ALIVE, 0, zt::LogSite())) return false;
  if (!ResetKeepAliveTime()) {
    zt_LogCallFailed("ResetKeepAliveTime()");
    return false;
  }
  return true;
}

bool CDatagramConnection::SendMessages() {
  if (IsKeepAliveDue() && !SendNetMsg_KeepAlive()) zt_LogCallFailed("SendNetMsg_KeepAlive()");
  if (!m_objDgramSrc.UpdateAcknowledgedDatagrams(this))
    zt_LogCallFailed("m_objDgramSrc.UpdateAcknowledgedDatagrams(this)");
  if (!m_objDgramDst.SendAck(this)) zt_LogCallFailed("m_objDgramDst.SendAck(this)");
  if (!m_objDgramSrc.SendDatagrams(this, m_objOutgoingStream))
    zt_LogCallFailed("m_objDgramSrc.SendDatagrams(this, m_objOutgoingStream)");
  return true;
}

bool CDatagramConnection::RecvMsg() {
  uint8_t abyMessage[4];
  // A failed read has already dropped the link; the owner notices it is missing.
  if (!ReceiveData(abyMessage, sizeof(abyMessage))) return true;
  const uint32_t uiMessage = keltor::LittleEndian<uint32_t>::Get(abyMessage);
  const uint32_t uiType = uiMessage >> 24;
  const uint32_t uiPayload = uiMessage & MAX_NET_MSG_PAYLOAD;
  switch (uiType) {
    case NET_MSG_DATAGRAM:
      if (!m_objDgramDst.ReceiveDatagram(this, m_objIncomingStream, uiPayload)) {
        zt_LogCallFailed("m_objDgramDst.ReceiveDatagram(this, m_objIncomingStream, uiPayload)");
        return false;
      }
      return true;
    case NET_MSG_ACK:
      if (!m_objDgramSrc.SetLastDgramAcked(this, uiPayload)) {
        zt_LogCallFailed("m_objDgramSrc.SetLastDgramAcked(this, uiPayload)");
        return false;
      }
      return true;
    case NET_MSG_KEEP_ALIVE:
      return true;
    default:
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Received unknown network message type 0x%02X", uiType);
      return false;
  }
}

bool CDatagramConnection::SendCachedDatagrams(uint32_t uiLastDatagramIDReceived) {
  return m_objDgramSrc.SendCachedDatagrams(this, uiLastDatagramIDReceived);
}

uint32_t CDatagramConnection::IssueReconnectID() {
  // A descriptor number is small and reused at once by the next link; a token from the system's
  // random source cannot be guessed or inherited.
  std::random_device device;
  uint32_t uiID = 0;
  while (uiID == 0) uiID = static_cast<uint32_t>(device());
  m_uiReconnectID.store(uiID, std::memory_order_release);
  return uiID;
}
