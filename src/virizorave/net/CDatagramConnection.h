// CDatagramConnection: a network connection that carries numbered datagrams. Datagrams framed into
// the outgoing stream are numbered, kept until the peer acknowledges them and written behind a
// 32-bit message word; the peer's datagrams are read into the incoming stream and acknowledged in
// batches; keep-alive words keep an idle link alive. The datagram state survives lost links, so a
// resumed link sends again what the peer lacks.
//
//   auto upConn = std::make_unique<CDatagramConnection>();     // large: keep it on the heap
//   upConn->OnConnect(std::make_shared<CSocketLink>(std::move(socket)));
//   ... the owner frames a datagram into GetOutgoingStream() and calls IncReadyToSendCount() ...
//   if (upConn->IsReadyToSend()) upConn->SendMessages();   // sending thread
//   upConn->RecvMsg();                                     // receiving thread, socket readable
//
// Message word: bits 31-24 the type (NET_MSG_*), bits 23-0 the payload, little-endian on the wire.
#pragma once

#include <atomic>
#include <cstdint>

#include "virizorave/io/CDoubleBufferedStream.h"
#include "virizorave/net/CDatagramDest.h"
#include "virizorave/net/CDatagramSource.h"
#include "virizorave/net/CNetworkConnection.h"

class CDatagramConnection : public CNetworkConnection {
 public:
  enum ENetMsgType : uint32_t {
    NET_MSG_DATAGRAM = 0,
    NET_MSG_ACK = 1,
    NET_MSG_KEEP_ALIVE = 2,
  };
  static constexpr uint32_t MAX_NET_MSG_PAYLOAD = 0x00FFFFFFu;
  static constexpr uint32_t INVALID_DATAGRAM_ID = CUnackedDatagramCache::INVALID_DATAGRAM_ID;
  static constexpr std::size_t STREAM_BUFFER_SIZE = 1'048'576;
  static constexpr uint32_t OUTGOING_WRITE_LIMIT = 33'554'432;

  explicit CDatagramConnection(const zt::IClock& rClock = zt::SteadyClock::Get());
  ~CDatagramConnection() = default;

  // Names the peer and renames the streams after it ("From %s", "To %s").
  void SetAddress(const CNetAddress& rAddress);

  CDoubleBufferedStream& GetIncomingStream() { return m_objIncomingStream; }
  CDoubleBufferedStream& GetOutgoingStream() { return m_objOutgoingStream; }

  // A link is present and there is work: counted items, or a keep-alive due.
  bool IsReadyToSend() const;
  // One sending pass: keep-alive, acknowledgement received, acknowledgement due, datagrams. Always
  // true; a link lost on the way shows as a missing link.
  bool SendMessages();
  // Reads and handles one message word. False only for a word this side cannot handle; the owner
  // then drops the link.
  bool RecvMsg();

  bool SendNetMsg_Datagram(uint32_t uiDatagramID);
  bool SendNetMsg_Ack(uint32_t uiDatagramID);
  bool SendNetMsg_KeepAlive();

  // After a resume: sends again every cached datagram after the one the peer received last.
  bool SendCachedDatagrams(uint32_t uiLastDatagramIDReceived);
  uint32_t GetLastDatagramIDReceived() const { return m_objDgramDst.GetLastDatagramIDReceived(); }

  CDatagramSource& GetDatagramSource() { return m_objDgramSrc; }
  CDatagramDest& GetDatagramDest() { return m_objDgramDst; }

  // The token a client quotes to resume this connection's link. A fresh, random one is drawn each
  // time the server hands one out (a new link, a confirmed resume), so a spent or guessed token
  // finds nothing. 0 until the first is drawn; never 0 afterwards.
  uint32_t IssueReconnectID();
  uint32_t GetReconnectID() const { return m_uiReconnectID.load(std::memory_order_acquire); }

  // The protocol version the handshake agreed on; 0 when none was.
  void SetVersion(uint32_t uiVersion) { m_uiVersion.store(uiVersion, std::memory_order_release); }
  uint32_t GetVersion() const { return m_uiVersion.load(std::memory_order_acquire); }

 private:
  bool SendNetMsg(uint32_t uiType, uint32_t uiPayload, const zt::LogSite& site);

  CDoubleBufferedStream m_objIncomingStream;
  CDoubleBufferedStream m_objOutgoingStream;
  CDatagramSource m_objDgramSrc;
  CDatagramDest m_objDgramDst;
  std::atomic<uint32_t> m_uiReconnectID{0};
  std::atomic<uint32_t> m_uiVersion{0};
};
