// CDatagramSource: the sending side of a network connection. It numbers every datagram it sends
// with a 24-bit id and keeps each one in its unacknowledged-datagram cache until the peer
// acknowledges it, so that a resumed link can send again what the peer lacks.
//
//   uint32_t uiID = source.GetNextDatagramID();     // 0, 1, ... 16,777,215, 0, ...
//   source.GetUnackedCache().WriteDatagram(uiID, ...);
//   source.AddDatagramsSent(1);
//   source.SetLastDgramAcked(nAckedID);               // from the receiving thread
//
// The id step and the sent count are the sending code's alone; the last acknowledged id is read
// and written under the source's lock.
#pragma once

#include <cstdint>
#include <mutex>

#include "virizorave/net/CUnackedDatagramCache.h"

class CDatagramConnection;
class CDoubleBufferedStream;

class CDatagramSource {
 public:
  CDatagramSource() = default;
  ~CDatagramSource() = default;
  CDatagramSource(const CDatagramSource&) = delete;
  CDatagramSource& operator=(const CDatagramSource&) = delete;

  // The id for the datagram about to be sent; the next call answers the one after it.
  uint32_t GetNextDatagramID();

  // -1 until the peer acknowledged a datagram.
  int32_t GetLastDgramAcked() const;
  void SetLastDgramAcked(int32_t nDatagramID);

  uint64_t GetDatagramsSent() const { return m_uiDatagramsSent; }
  void AddDatagramsSent(uint64_t uiCount) { m_uiDatagramsSent += uiCount; }

  CUnackedDatagramCache& GetUnackedCache() { return m_objUnackedCache; }
  const CUnackedDatagramCache& GetUnackedCache() const { return m_objUnackedCache; }

  // --- datagram connection: the passes that move datagrams over the connection's link
  // An acknowledgement from the peer (receiving thread); a newer one replaces one not yet applied.
  bool SetLastDgramAcked(CDatagramConnection* pConnection, uint32_t uiDatagramID);
  // Drops from the cache what the last acknowledgement covers.
  bool UpdateAcknowledgedDatagrams(CDatagramConnection* pConnection);
  // Numbers, caches and sends every datagram of rStream while the cache has room.
  bool SendDatagrams(CDatagramConnection* pConnection, CDoubleBufferedStream& rStream);
  // After a resume: sends again every cached datagram after uiLastDatagramIDReceived.
  bool SendCachedDatagrams(CDatagramConnection* pConnection, uint32_t uiLastDatagramIDReceived);

 private:
  mutable std::mutex m_mutex;
  CUnackedDatagramCache m_objUnackedCache;
  uint32_t m_uiNextDatagramID = 0;
  int32_t m_nLastDgramAcked = -1;
  uint64_t m_uiDatagramsSent = 0;
};
