// CNoticeConnection_NetworkServer: the server's end of one TCP notice link, with its own datagram
// connection. The network notice server makes one per incoming link, lets it accept the link and
// run the server half of the handshake, and hands the link of a resume to the old connection with
// AcceptReconnect. The state flags tell the server which of its threads works with the connection;
// they are written under the server's lock only.
//
//   CNoticeConnection_NetworkServer conn(clock);
//   conn.Accept(listener, "pocket-7");             // accepts and handshakes (blocking)
//   if (conn.IsReconnect()) ... old->AcceptReconnect(conn.TakeLink(), conn.GetAddress(), last) ...
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Socket.h"
#include "virizorave/net/CDatagramConnection.h"
#include "virizorave/notices/CNoticeConnection.h"
#include "ztcommon/ZTClock.h"

class CNoticeConnection_NetworkServer : public CNoticeConnection {
 public:
  enum EStateFlag : uint32_t {
    STATE_INITIALIZING = 1u << 0,
    STATE_REESTABLISHING = 1u << 1,
    STATE_SENDING_UPDATES = 1u << 2,
    STATE_RECEIVING_UPDATES = 1u << 3,
    STATE_UPDATING_LOST = 1u << 4,
  };

  explicit CNoticeConnection_NetworkServer(const zt::IClock& rClock = zt::SteadyClock::Get());
  ~CNoticeConnection_NetworkServer() override = default;

  // Accepts the next pending link of the listener and runs the handshake on it.
  bool Accept(const zt::platform::TcpSocket& rListener, std::string_view svPocketID);
  // The two halves of Accept, so that the handshake can run on a thread other than the listener's.
  bool AcceptLink(const zt::platform::TcpSocket& rListener);
  bool Handshake();
  // On the old connection: adopts the link of a resume and confirms it to the client.
  bool AcceptReconnect(NetLinkPtr pBIO, const CNetAddress& rAddress, uint32_t uiLastDatagramIDReceivedByRemote,
                       uint32_t uiQuotedReconnectID = 0);
  // Refuses a resume on whatever link this connection holds.
  bool RejectReconnect();

  bool SendNoticeToRemote(CNotice& rNotice) override;
  CDoubleBufferedStream& GetIncomingStream() override { return m_objNetConn.GetIncomingStream(); }

  bool HasLink() const { return m_objNetConn.IsConnected(); }
  NetLinkPtr TakeLink() { return m_objNetConn.TakeBIO(); }
  int GetSocket() const { return m_objNetConn.GetSocket(); }
  bool IsReadyToSend() const { return m_objNetConn.IsReadyToSend(); }
  void Disconnect() { m_objNetConn.OnDisconnect(); }
  bool SendMessages() { return m_objNetConn.SendMessages(); }
  bool ReceiveMessage() { return m_objNetConn.RecvMsg(); }
  const CNetAddress& GetAddress() const { return m_objNetConn.GetAddress(); }
  CDatagramConnection& GetNetConnection() { return m_objNetConn; }

  // The token this connection handed its client; a resume quotes it.
  uint32_t GetOwnReconnectID() const { return m_objNetConn.GetReconnectID(); }
  // Whether a resume quoting the token may take this connection: the token handed out last, or
  // the one quoted by the last resume (its answer, carrying the new token, may have been lost).
  bool AnswersToReconnectID(uint32_t uiReconnectID) const {
    return uiReconnectID != 0 && (uiReconnectID == GetOwnReconnectID() || uiReconnectID == m_uiQuotedReconnectID);
  }
  bool IsReconnect() const { return m_bReconnect; }
  // The token the client quoted, when this link asked to resume another.
  uint32_t GetReconnectID() const { return m_uiReconnectID; }
  uint32_t GetReconnectLastDatagramIDReceivedByRemote() const { return m_uiReconnectLastDatagramIDReceivedByRemote; }

  // Called after a notice was queued, so that whoever sends wakes at once.
  void SetWakeHook(void (*pfWake)(void*), void* pvWakeData) {
    m_pfWake = pfWake;
    m_pvWakeData = pvWakeData;
  }
  // Whether the game server was told of this connection (game thread only).
  bool IsReported() const { return m_bReported; }
  void SetReported() { m_bReported = true; }

  // --- state flags: under the server's lock
  bool IsInUse() const { return m_uiStateFlags != 0; }
  bool HasFlag(EStateFlag eFlag) const { return (m_uiStateFlags & eFlag) != 0; }
  void SetFlag(EStateFlag eFlag, bool bSet) { m_uiStateFlags = bSet ? (m_uiStateFlags | eFlag) : (m_uiStateFlags & ~eFlag); }
  bool IsInitializing() const { return HasFlag(STATE_INITIALIZING); }
  bool IsReestablishing() const { return HasFlag(STATE_REESTABLISHING); }

 private:
  CDatagramConnection m_objNetConn;
  uint32_t m_uiQuotedReconnectID = 0;  // under the server's lock
  void (*m_pfWake)(void*) = nullptr;
  void* m_pvWakeData = nullptr;
  uint32_t m_uiStateFlags = 0;
  bool m_bReported = false;
  bool m_bReconnect = false;
  uint32_t m_uiReconnectID = 0;
  uint32_t m_uiReconnectLastDatagramIDReceivedByRemote = CDatagramConnection::INVALID_DATAGRAM_ID;
};
