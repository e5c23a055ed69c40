// CNetworkConnection: one TCP link between a game client and a game server, with retrying reads
// and writes, line reads, the HTTP CONNECT exchange with a proxy, and the bookkeeping of the
// datagram layer that derives from it (ready-to-send count, keep-alive and disconnect times, byte
// counters). CNetworkService starts and stops the process's network use.
//
//   CNetworkConnection conn;
//   conn.OnConnect(std::make_shared<CSocketLink>(std::move(socket)));
//   conn.SendData(abyWord, 4);
//   conn.ReceiveDataWithTimeout(abyReply, 4, CNetworkConnection::HANDSHAKE_TIMEOUT);
//
// The same object is reused for every later link (a resume adopts a new link into it). Several
// threads share one connection: each read or write on the link runs under the link lock; waits for
// the socket run outside it, on a link the waiting thread holds.
//
// Times come from an injectable clock (zt::IClock), so that tests move time by hand; the waits on
// the socket itself are real.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "virizorave/net/CNetAddress.h"
#include "virizorave/net/CNetLink.h"
#include "ztcommon/ZTClock.h"
#include "ztcommon/ZTLogSite.h"

class CNetworkConnection {
 public:
  using Micros = zt::IClock::Micros;

  static constexpr Micros CONNECT_TIMEOUT{5'000'000};
  static constexpr Micros PROXY_CONNECT_TIMEOUT{5'000'000};
  static constexpr Micros PROXY_TIMEOUT{30'000'000};
  static constexpr Micros HANDSHAKE_TIMEOUT{5'000'000};
  static constexpr Micros SSL_HANDSHAKE_TIMEOUT{5'000'000};
  static constexpr Micros RETRY_TIMEOUT{120'000'000};
  // Also the datagram layer's (a derived class's) keep-alive interval.
  static constexpr Micros KEEP_ALIVE_INTERVAL{50'000};

  // Limits on what a peer may make this side hold; a peer that exceeds one is dropped.
  // The largest body a peer may announce for one datagram: the size of its own outgoing stream.
  static constexpr uint32_t MAX_INCOMING_DATAGRAM_SIZE = 32u * 1024u * 1024u;
  // The longest text line (without its ending) and the most header lines of a proxy's reply.
  static constexpr std::size_t MAX_LINE_LENGTH = 8192;
  static constexpr std::size_t MAX_HTTP_HEADERS = 100;

  struct HTTPResponse {
    int m_nVersion = 0;  // 10 or 11
    int m_nStatusCode = 0;
    std::string m_strReason;
    std::unordered_map<std::string, std::string> m_mapHeaders;
  };

  explicit CNetworkConnection(const zt::IClock& rClock = zt::SteadyClock::Get());
  ~CNetworkConnection();
  CNetworkConnection(const CNetworkConnection&) = delete;
  CNetworkConnection& operator=(const CNetworkConnection&) = delete;

  // Adopts a connected link, layering client TLS on it when a context is given. On failure the
  // link is released and the connection keeps no link.
  bool OnConnect(NetLinkPtr pBIO, const CTlsClientContext* pSSLContext = nullptr);
  // Releases the link and notes the time of the loss. The socket handle stays.
  void OnDisconnect();
  // Swaps the link (null releases it): the primitive of OnConnect and OnDisconnect.
  void SetBIO(NetLinkPtr pBIO);
  // Takes the link away without releasing it, for a caller that hands it to another connection.
  NetLinkPtr TakeBIO();

  // Each writes or reads all bytes; a failure on the link disconnects, a missing link only fails.
  bool SendData(const void* pvData, int numBytes);
  bool ReceiveData(void* pvData, int numBytes);
  // Every wait for data is bounded by the limit (not the whole call).
  bool ReceiveDataWithTimeout(void* pvData, int numBytes, Micros timeOut);
  // Appends one line (ended by LF, an optional CR before it dropped) to rstrLine.
  bool ReceiveLine(std::string& rstrLine, Micros timeOut);
  bool MakeHTTPConnectRequest(const std::string& strConnectTo, HTTPResponse& rResponse, Micros timeOut,
                              const std::string& strUsername = std::string(),
                              const std::string& strPassword = std::string());

  // For the datagram layer: a body size that a peer announced. Above MAX_INCOMING_DATAGRAM_SIZE the
  // peer is dropped (disconnect) and the result is false.
  bool AcceptIncomingDatagramSize(uint32_t uiSize);

  bool IncReadyToSendCount();
  bool DecReadyToSendCount();
  uint32_t GetReadyToSendCount() const;
  bool ResetKeepAliveTime();
  bool IsKeepAliveDue() const;

  // The select()-style wait on a link after an operation asked for a retry: readable (or, unless
  // bReadOnly, writable) within the limit.
  static bool IsReadyToRetry(CNetLink* pBIO, bool bReadOnly, Micros timeOut);

  void SetAddress(const CNetAddress& rAddress) { m_objAddress = rAddress; }
  const CNetAddress& GetAddress() const { return m_objAddress; }
  bool IsConnected() const;
  // True when the link holds input it already took off the socket (TLS records decrypted ahead of
  // the reader): polling the socket will not report it, so readers ask this first.
  bool HasBufferedInput() const;
  std::string GetConnectedHost() const;
  int GetSocket() const { return m_sSocket.load(std::memory_order_acquire); }
  // Empty while connected and before the first link.
  std::optional<Micros> GetTimeDisconnected() const;
  int64_t GetBytesSent() const { return m_nBytesSent.load(std::memory_order_relaxed); }
  int64_t GetBytesReceived() const { return m_nBytesReceived.load(std::memory_order_relaxed); }
  const zt::IClock& GetClock() const { return m_rClock; }

  // Diagnostics: log the socket's options.
  static void DumpSocketOptions(int sSocket);

  // --- handshake reads: time limits on the connection's clock
  // As ReceiveDataWithTimeout, but each wait's limit runs on the connection's clock while the
  // socket is watched in real slices of at most CLOCK_WAIT_SLICE, so a test clock moves it by hand.
  static constexpr Micros CLOCK_WAIT_SLICE{10'000};
  bool ReceiveDataWithClockTimeout(void* pvData, int numBytes, Micros timeOut);

 private:
  enum class EDirection { Send, Receive };
  static constexpr int64_t kNotADateTime = INT64_MIN;

  bool Transfer(void* pvData, int numBytes, EDirection eDirection, const zt::LogSite& site);
  // Both timed reads: with bOnClock each wait's limit runs on the connection's clock.
  bool ReceiveData(void* pvData, int numBytes, Micros timeOut, bool bOnClock, const zt::LogSite& site);
  // The wait after a read or write on pBIO moved nothing (with the link's retry state taken under
  // the link lock): true when it may go on.
  bool ShouldRetry(const CNetLink* pBIO, bool bRetry, bool bWantsWrite, const zt::LogSite& site);
  NetLinkPtr CurrentBIO() const;
  void SetTimeDisconnected(std::optional<Micros> time);

  const zt::IClock& m_rClock;
  CNetAddress m_objAddress;
  std::string m_strConnectedHost;
  mutable std::mutex m_mutexBIO;
  NetLinkPtr m_pBIO;
  std::atomic<int> m_sSocket{zt::platform::kInvalidSocket};
  std::atomic<int64_t> m_timeKeepAlive{kNotADateTime};
  std::atomic<int64_t> m_timeDisconnected{kNotADateTime};
  mutable std::mutex m_mutexReadyToSend;
  uint32_t m_uReadyToSendCount = 0;
  std::atomic<int64_t> m_nBytesSent{0};
  std::atomic<int64_t> m_nBytesReceived{0};
};

// Standard Base64 with padding, on one line.
bool Base64Encode(const std::string& strInput, std::string& rstrOutput);
// Logs one SOL_SOCKET option read as a 4-byte integer.
void DumpSocketOption(int sSocket, int nOption, const char* szOptionName);

// Process-wide start and stop of network use, counted.
class CNetworkService {
 public:
  static bool InitService();
  static bool CleanupService();
  // A dotted address or host name to an IPv4 address in network byte order; INADDR_NONE when
  // neither, 0 while the service is not started.
  static uint32_t LookupAddress(const std::string& strHost);
  static int32_t GetRefCount();

 private:
  static bool InitNetwork();
  static bool CleanupNetwork();
};
