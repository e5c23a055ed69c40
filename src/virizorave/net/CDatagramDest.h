// CDatagramDest: the receiving side of a datagram connection. It reads each datagram the peer
// sends into the connection's incoming stream and queues an acknowledgement for every
// DATAGRAMS_PER_ACK-th one, which the sending thread then sends.
//
//   dest.ReceiveDatagram(&connection, connection.GetIncomingStream(), uiID);   // receiving thread
//   dest.SendAck(&connection);                                                 // sending thread
//
// The last id received, the acknowledgement due and the count since the last one are read and
// written under the destination's lock; the link is never read or written under it.
#pragma once

#include <cstdint>
#include <mutex>

class CDatagramConnection;
class CDoubleBufferedStream;

class CDatagramDest {
 public:
  static constexpr uint32_t DATAGRAMS_PER_ACK = 64;
  static constexpr uint32_t RECEIVE_CHUNK_SIZE = 1024;

  CDatagramDest() = default;
  CDatagramDest(const CDatagramDest&) = delete;
  CDatagramDest& operator=(const CDatagramDest&) = delete;

  // Reads one datagram's header and body (the word numbered it uiDatagramID) into rStream. A link
  // lost on the way leaves nothing in the stream and answers true: the peer sends the datagram
  // again after a resume. A body larger than the connection accepts drops the link (false).
  bool ReceiveDatagram(CDatagramConnection* pConnection, CDoubleBufferedStream& rStream, uint32_t uiDatagramID);
  // Sends the acknowledgement due, if any.
  bool SendAck(CDatagramConnection* pConnection);

  uint32_t GetLastDatagramIDReceived() const;
  // INVALID_DATAGRAM_ID when none is due.
  uint32_t GetNextDgramIDToAck() const;
  uint32_t GetDatagramsSinceAck() const;
  uint64_t GetDatagramsReceived() const { return m_nDatagramsReceived; }

 private:
  mutable std::mutex m_mutex;
  uint32_t m_uiLastDatagramIDReceived = 0xFFFFFFFFu;
  uint32_t m_uiNextDgramIDToAck = 0xFFFFFFFFu;
  uint32_t m_uiDatagramsSinceAck = 0;
  uint64_t m_nDatagramsReceived = 0;  // the receiving thread's alone
};
