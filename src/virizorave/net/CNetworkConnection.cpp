#include "virizorave/net/CNetworkConnection.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cinttypes>
#include <climits>
#include <cstring>

#include <openssl/evp.h>

#include "ztcommon/CInt.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

uintptr_t Addr(const void* pv) { return reinterpret_cast<uintptr_t>(pv); }

// A wait on one link's socket, as select() reported it.
enum class EWait { Error, TimedOut, Exception, Ready };

EWait WaitOnSocket(int nFd, bool bRead, bool bWrite, std::chrono::microseconds timeOut, int* pnError) {
  zt::platform::PollEntry entry{nFd, bRead, bWrite};
  const int nReady = zt::platform::Poll({&entry, 1}, timeOut, pnError);
  if (nReady < 0) return EWait::Error;
  if (nReady == 0) return EWait::TimedOut;
  if (entry.bException) return EWait::Exception;
  return (entry.bReadable || entry.bWritable) ? EWait::Ready : EWait::TimedOut;
}

// Waits until the link can be read. With a clock the limit runs on it and the socket is watched in
// short real slices meanwhile, so a test clock ends the wait by hand.
EWait WaitToRead(const CNetLink& rBIO, std::chrono::microseconds timeOut, const zt::IClock* pClock, int* pnError) {
  if (!pClock) return WaitOnSocket(rBIO.GetFd(), true, false, timeOut, pnError);
  const auto start = pClock->Now();
  for (;;) {
    const auto left = timeOut - (pClock->Now() - start);
    if (left <= std::chrono::microseconds::zero()) return EWait::TimedOut;
    const EWait eWait =
        WaitOnSocket(rBIO.GetFd(), true, false, std::min(left, CNetworkConnection::CLOCK_WAIT_SLICE), pnError);
    if (eWait != EWait::TimedOut) return eWait;
  }
}

}  // namespace

CNetworkConnection::CNetworkConnection(const zt::IClock& rClock) : m_rClock(rClock) { ResetKeepAliveTime(); }

CNetworkConnection::~CNetworkConnection() {
  SetBIO(nullptr);
  SetTimeDisconnected(std::nullopt);
  m_sSocket.store(zt::platform::kInvalidSocket, std::memory_order_release);
}

void CNetworkConnection::SetBIO(NetLinkPtr pBIO) {
  NetLinkPtr pOld;
  {
    std::lock_guard lock(m_mutexBIO);
    if (pBIO != m_pBIO) {
      pOld = std::move(m_pBIO);
      // Wakes any thread still waiting on the old socket; it finds the link gone and gives up.
      if (pOld) pOld->Shutdown();
      m_pBIO = std::move(pBIO);
      if (m_pBIO) m_sSocket.store(m_pBIO->GetFd(), std::memory_order_release);
    }
    m_strConnectedHost = m_pBIO ? m_pBIO->GetConnectedHost() : std::string();
  }
}

NetLinkPtr CNetworkConnection::TakeBIO() {
  std::lock_guard lock(m_mutexBIO);
  m_strConnectedHost.clear();
  return std::move(m_pBIO);
}

NetLinkPtr CNetworkConnection::CurrentBIO() const {
  std::lock_guard lock(m_mutexBIO);
  return m_pBIO;
}

bool CNetworkConnection::IsConnected() const { return CurrentBIO() != nullptr; }

bool CNetworkConnection::HasBufferedInput() const {
  // Under the link lock: a TLS link's state is shared with a write running on another thread.
  std::lock_guard lock(m_mutexBIO);
  return m_pBIO && m_pBIO->HasPendingInput();
}

std::string CNetworkConnection::GetConnectedHost() const {
  std::lock_guard lock(m_mutexBIO);
  return m_strConnectedHost;
}

void CNetworkConnection::SetTimeDisconnected(std::optional<Micros> time) {
  m_timeDisconnected.store(time ? time->count() : kNotADateTime, std::memory_order_release);
}

std::optional<CNetworkConnection::Micros> CNetworkConnection::GetTimeDisconnected() const {
  const int64_t nTime = m_timeDisconnected.load(std::memory_order_acquire);
  if (nTime == kNotADateTime) return std::nullopt;
  return Micros(nTime);
}

bool CNetworkConnection::OnConnect(NetLinkPtr pBIO, const CTlsClientContext* pSSLContext) {
  if (!ZT_CHECK_HANDED_IN(pBIO)) return false;
  if (pSSLContext) {
    NetLinkPtr pBIOSSL = pSSLContext->CreateClientLink(std::move(pBIO));
    if (!pBIOSSL) {
      zt_LogCreationFailed("pBIOSSL");
      return false;
    }
    const Micros start = m_rClock.Now();
    while (pBIOSSL->DoHandshake() <= 0) {
      if (m_rClock.Now() - start >= SSL_HANDSHAKE_TIMEOUT) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Timed out doing SSL handshake");
        return false;
      }
      if (!IsReadyToRetry(pBIOSSL.get(), false, SSL_HANDSHAKE_TIMEOUT)) {
        ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed SSL handshake failed");
        return false;
      }
    }
    pBIO = std::move(pBIOSSL);
  }
  SetBIO(std::move(pBIO));
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "0x%016" PRIXPTR " - Connect", Addr(this));
  SetTimeDisconnected(std::nullopt);
  return true;
}

void CNetworkConnection::OnDisconnect() {
  SetBIO(nullptr);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "0x%016" PRIXPTR " - Disconnect", Addr(this));
  SetTimeDisconnected(m_rClock.Now());
}

bool CNetworkConnection::IsReadyToRetry(CNetLink* pBIO, bool bReadOnly, Micros timeOut) {
  if (!ZT_CHECK_HANDED_IN(pBIO)) return false;
  if (!pBIO->ShouldRetry()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Operation failed");
    return false;
  }
  int nError = 0;
  switch (WaitOnSocket(pBIO->GetFd(), true, !bReadOnly, timeOut, &nError)) {
    case EWait::Error:
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error in select(): %d", nError);
      return false;
    case EWait::TimedOut:
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Timed out waiting for activity on the file descriptor");
      return false;
    case EWait::Exception:
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Exception on socket %d", pBIO->GetFd());
      return false;
    case EWait::Ready:
      break;
  }
  return true;
}

bool CNetworkConnection::ShouldRetry(const CNetLink* pBIO, bool bRetry, bool bWantsWrite, const zt::LogSite& site) {
  if (!::zt_Checked(pBIO != nullptr, &::zt_LogIsNull, "m_pBIO", site)) return false;
  if (!bRetry) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Operation failed");
    return false;
  }
  // Waiting for the direction the operation needs: a blocked write waiting only for readable
  // data would spin while data is pending and stall while none comes.
  int nError = 0;
  switch (WaitOnSocket(pBIO->GetFd(), !bWantsWrite, bWantsWrite, RETRY_TIMEOUT, &nError)) {
    case EWait::Error:
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Error in select(): %d", nError);
      return false;
    case EWait::TimedOut:
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Timed out waiting for activity on the file descriptor");
      return false;
    case EWait::Exception:
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Exception on socket %d", pBIO->GetFd());
      return false;
    case EWait::Ready:
      break;
  }
  return true;
}

bool CNetworkConnection::Transfer(void* pvData, int numBytes, EDirection eDirection, const zt::LogSite& site) {
  auto* pbyData = static_cast<unsigned char*>(pvData);
  std::atomic<int64_t>& rnCounter = eDirection == EDirection::Send ? m_nBytesSent : m_nBytesReceived;
  NetLinkPtr pStarted;  // the link the call began on: the rest of the bytes belong to it alone
  int nDone = 0;
  while (nDone < numBytes) {
    NetLinkPtr pBIO;
    int nResult;
    bool bRetry = false;
    bool bWantsWrite = false;
    {
      std::lock_guard lock(m_mutexBIO);
      if (!::zt_Checked(m_pBIO != nullptr, &::zt_LogIsNull, "m_pBIO", site)) return false;
      if (!::zt_Checked(!pStarted || m_pBIO == pStarted, &::zt_LogIsFalse, "m_pBIO == pStartedBIO", site))
        return false;
      pBIO = pStarted = m_pBIO;
      nResult = eDirection == EDirection::Send ? pBIO->Write(pbyData + nDone, numBytes - nDone)
                                               : pBIO->Read(pbyData + nDone, numBytes - nDone);
      if (nResult > 0) {
        nDone += nResult;
        rnCounter.fetch_add(nResult, std::memory_order_relaxed);
        continue;
      }
      // The link's retry state belongs to the lock: the other direction may overwrite it.
      bRetry = pBIO->ShouldRetry();
      bWantsWrite = pBIO->RetryWantsWrite();
    }
    // The wait runs without the link lock, so that the other direction goes on meanwhile.
    if (!ShouldRetry(pBIO.get(), bRetry, bWantsWrite, site)) break;
  }
  if (nDone == numBytes) return true;
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site,
            eDirection == EDirection::Send ? "Unable to send data." : "Unable to receive data.");
  OnDisconnect();
  return false;
}

bool CNetworkConnection::SendData(const void* pvData, int numBytes) {
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  if (!ZT_CHECK(numBytes > 0)) return false;
  return Transfer(const_cast<void*>(pvData), numBytes, EDirection::Send, zt::LogSite());
}

bool CNetworkConnection::ReceiveData(void* pvData, int numBytes) {
  if (!ZT_CHECK_HANDED_IN(pvData)) return false;
  if (!ZT_CHECK(numBytes > 0)) return false;
  return Transfer(pvData, numBytes, EDirection::Receive, zt::LogSite());
}

bool CNetworkConnection::ReceiveDataWithTimeout(void* pvData, int numBytes, Micros timeOut) {
  return ReceiveData(pvData, numBytes, timeOut, /*bOnClock=*/false, zt::LogSite());
}

bool CNetworkConnection::ReceiveData(void* pvData, int numBytes, Micros timeOut, bool bOnClock,
                                     const zt::LogSite& site) {
  if (numBytes <= 0) return true;
  if (!zt_Checked(pvData != nullptr, &zt_LogHandedInNull, "pvData", site)) return false;
  auto* pbyData = static_cast<unsigned char*>(pvData);
  int nDone = 0;
  while (nDone < numBytes) {
    // The wait is on the socket of the link held now, never on a handle a lost link left behind.
    NetLinkPtr pBIO = CurrentBIO();
    if (!zt_Checked(pBIO != nullptr, &zt_LogIsNull, "m_pBIO", site)) return false;
    int nError = 0;
    const EWait eWait = HasBufferedInput() ? EWait::Ready
                                           : WaitToRead(*pBIO, timeOut, bOnClock ? &m_rClock : nullptr, &nError);
    if (eWait != EWait::Ready) {
      if (eWait == EWait::Error)
        ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Error in select(): %d", nError);
      else if (eWait == EWait::Exception)
        ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Exception on socket %d", GetSocket());
      else
        ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Timed out waiting for data on socket %d", GetSocket());
      OnDisconnect();
      return false;
    }
    int nResult;
    bool bRetry = false;
    {
      std::lock_guard lock(m_mutexBIO);
      if (!zt_Checked(m_pBIO != nullptr, &zt_LogIsNull, "m_pBIO", site)) return false;
      if (!zt_Checked(m_pBIO == pBIO, &zt_LogIsFalse, "m_pBIO == pStartedBIO", site)) return false;
      nResult = pBIO->Read(pbyData + nDone, numBytes - nDone);
      if (nResult > 0) {
        nDone += nResult;
        m_nBytesReceived.fetch_add(nResult, std::memory_order_relaxed);
        continue;
      }
      bRetry = pBIO->ShouldRetry();
    }
    if (!ShouldRetry(pBIO.get(), bRetry, false, site)) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Unable to receive data.  nBytesReceived=%d, nLength=%d",
                nDone, numBytes);
      OnDisconnect();
      return false;
    }
  }
  return true;
}


bool CNetworkConnection::ReceiveLine(std::string& rstrLine, Micros timeOut) {
  bool bHadCR = false;
  std::size_t nLength = 0;
  for (;;) {
    char cChar = 0;
    if (!ReceiveDataWithTimeout(&cChar, 1, timeOut)) {
      zt_LogCallFailed("ReceiveDataWithTimeout(&cChar, 1, timeOut)");
      return false;
    }
    if (cChar == '\n') return true;
    if (bHadCR) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
             cChar == '\r' ? "Received two CR characters in a row." : "Received CR not followed by LF.");
      return false;
    }
    if (cChar == '\r') {
      bHadCR = true;
      continue;
    }
    if (++nLength > MAX_LINE_LENGTH) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Received line longer than %zu bytes.", MAX_LINE_LENGTH);
      OnDisconnect();
      return false;
    }
    rstrLine.push_back(cChar);
  }
}

bool CNetworkConnection::MakeHTTPConnectRequest(const std::string& strConnectTo, HTTPResponse& rResponse,
                                                Micros timeOut, const std::string& strUsername,
                                                const std::string& strPassword) {
  // HTTP ends every line in CR LF; a proxy may refuse a request whose lines end in LF alone.
  std::string strRequest = "CONNECT " + strConnectTo + " HTTP/1.1\r\n";
  const std::string strLogged = strRequest + "\r\n";
  if (!strUsername.empty()) {
    const std::string strAuthString = strUsername + ":" + strPassword;
    std::string strB64AuthString;
    if (!Base64Encode(strAuthString, strB64AuthString)) {
      zt_LogCallFailed("Base64Encode(strAuthString, strB64AuthString)");
      return false;
    }
    strRequest += "Proxy-Authorization: Basic " + strB64AuthString + "\r\n";
  }
  strRequest += "\r\n";
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Sending request: %s", strLogged.c_str());

  const bool bSent = SendData(strRequest.data(), static_cast<int>(strRequest.size()));
  const int nBytesSent = bSent ? static_cast<int>(strRequest.size()) : 0;
  if (!ZT_CHECK(nBytesSent > 0)) return false;

  std::string strFirstLine;
  if (!ReceiveLine(strFirstLine, timeOut)) {
    zt_LogCallFailed("ReceiveLine(strFirstLine, timeOut)");
    return false;
  }
  std::string strRest;
  if (strFirstLine.starts_with("HTTP/1.0 ")) {
    rResponse.m_nVersion = 10;
  } else if (strFirstLine.starts_with("HTTP/1.1 ")) {
    rResponse.m_nVersion = 11;
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Received first response line with no HTTP version: %s",
           strFirstLine.c_str());
    return false;
  }
  strRest = strFirstLine.substr(9);
  if (strRest.size() < 3) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Received first response line with no response code: %s",
           strFirstLine.c_str());
    return false;
  }
  if (strRest.size() > 3) {
    if (strRest[3] != ' ') {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Received first response line with poorly formatted response: %s",
             strFirstLine.c_str());
      return false;
    }
    rResponse.m_strReason = strRest.substr(4);
  }
  int32_t nStatus = 0;
  if (!CInt::FromString(CZTString(std::string_view(strRest).substr(0, 3)), nStatus)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Received first response line with non-numeric response code: %s",
           strFirstLine.c_str());
    return false;
  }
  rResponse.m_nStatusCode = nStatus;

  rResponse.m_mapHeaders.clear();
  for (std::size_t nLines = 0;; ++nLines) {
    std::string strLine;
    if (!ReceiveLine(strLine, timeOut)) {
      zt_LogCallFailed("ReceiveLine(strLine, timeOut)");
      return false;
    }
    if (strLine.empty()) return true;
    if (nLines >= MAX_HTTP_HEADERS) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Received more than %zu header lines.", MAX_HTTP_HEADERS);
      OnDisconnect();
      return false;
    }
    const std::size_t nColon = strLine.find(':');
    if (nColon == std::string::npos) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_WARN, "Invalid HTTP header line: %s", strLine.c_str());
      continue;
    }
    const char* const szBlanks = " \t\r\n";
    std::string strValue = strLine.substr(nColon + 1);
    const std::size_t nFirst = strValue.find_first_not_of(szBlanks);
    strValue = nFirst == std::string::npos ? std::string()
                                           : strValue.substr(nFirst, strValue.find_last_not_of(szBlanks) - nFirst + 1);
    rResponse.m_mapHeaders[strLine.substr(0, nColon)] = std::move(strValue);
  }
}

bool CNetworkConnection::AcceptIncomingDatagramSize(uint32_t uiSize) {
  if (uiSize <= MAX_INCOMING_DATAGRAM_SIZE) return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Peer %s announced a datagram of %u bytes; at most %u are accepted.",
         m_objAddress.GetText().c_str(), uiSize, MAX_INCOMING_DATAGRAM_SIZE);
  OnDisconnect();
  return false;
}

bool CNetworkConnection::IncReadyToSendCount() {
  std::lock_guard lock(m_mutexReadyToSend);
  ++m_uReadyToSendCount;
  return true;
}

bool CNetworkConnection::DecReadyToSendCount() {
  std::lock_guard lock(m_mutexReadyToSend);
  if (!ZT_CHECK(m_uReadyToSendCount > 0)) return false;
  --m_uReadyToSendCount;
  return true;
}

uint32_t CNetworkConnection::GetReadyToSendCount() const {
  std::lock_guard lock(m_mutexReadyToSend);
  return m_uReadyToSendCount;
}

bool CNetworkConnection::ResetKeepAliveTime() {
  m_timeKeepAlive.store(m_rClock.Now().count(), std::memory_order_release);
  return true;
}

bool CNetworkConnection::IsKeepAliveDue() const {
  return m_rClock.Now().count() - m_timeKeepAlive.load(std::memory_order_acquire) >= KEEP_ALIVE_INTERVAL.count();
}

bool Base64Encode(const std::string& strInput, std::string& rstrOutput) {
  if (strInput.size() > INT_MAX / 4 * 3 - 3) {
    rstrOutput.clear();
    return false;
  }
  rstrOutput.assign((strInput.size() + 2) / 3 * 4 + 1, '\0');
  const int nWritten = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(rstrOutput.data()),
                                       reinterpret_cast<const unsigned char*>(strInput.data()),
                                       static_cast<int>(strInput.size()));
  if (nWritten < 0) {
    rstrOutput.clear();
    return false;
  }
  rstrOutput.resize(static_cast<std::size_t>(nWritten));
  return true;
}

void DumpSocketOption(int sSocket, int nOption, const char* szOptionName) {
  int nValue = 0;
  const int nResult = zt::platform::GetSocketIntOption(sSocket, nOption, &nValue);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "getsockopt %s=%d, return value=%d", szOptionName, nValue, nResult);
}

void CNetworkConnection::DumpSocketOptions(int sSocket) {
  static constexpr struct {
    int nOption;
    const char* szName;
  } kOptions[] = {
      {SO_DEBUG, "SO_DEBUG"},       {SO_REUSEADDR, "SO_REUSEADDR"}, {SO_KEEPALIVE, "SO_KEEPALIVE"},
      {SO_DONTROUTE, "SO_DONTROUTE"}, {SO_LINGER, "SO_LINGER"},     {SO_BROADCAST, "SO_BROADCAST"},
      {SO_OOBINLINE, "SO_OOBINLINE"}, {SO_SNDBUF, "SO_SNDBUF"},     {SO_RCVBUF, "SO_RCVBUF"},
      {SO_SNDLOWAT, "SO_SNDLOWAT"}, {SO_RCVLOWAT, "SO_RCVLOWAT"},   {SO_SNDTIMEO, "SO_SNDTIMEO"},
      {SO_RCVTIMEO, "SO_RCVTIMEO"}, {SO_TYPE, "SO_TYPE"},
  };
  for (const auto& option : kOptions) DumpSocketOption(sSocket, option.nOption, option.szName);
}

// --- CNetworkService ----------------------------------------------------------------------------

namespace {

std::mutex s_mutexService;
int32_t s_nRefCount = 0;

}  // namespace

bool CNetworkService::InitService() {
  std::lock_guard lock(s_mutexService);
  if (s_nRefCount++ == 0 && !InitNetwork()) {
    zt_LogCallFailed("InitNetwork()");
    return false;
  }
  return true;
}

bool CNetworkService::CleanupService() {
  std::lock_guard lock(s_mutexService);
  if (!ZT_CHECK(s_nRefCount > 0)) return false;
  if (--s_nRefCount == 0 && !CleanupNetwork()) {
    zt_LogCallFailed("CleanupNetwork()");
    return false;
  }
  return true;
}

// POSIX sockets need no start-up; sends use MSG_NOSIGNAL, so a lost peer never raises SIGPIPE.
bool CNetworkService::InitNetwork() { return true; }

bool CNetworkService::CleanupNetwork() { return true; }

uint32_t CNetworkService::LookupAddress(const std::string& strHost) {
  std::lock_guard lock(s_mutexService);
  if (s_nRefCount == 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "WinSock is not initialized.");
    return 0;
  }
  uint32_t uiAddress = INADDR_NONE;
  if (!zt::platform::ResolveIPv4(strHost, &uiAddress)) uiAddress = INADDR_NONE;
  return uiAddress;
}

int32_t CNetworkService::GetRefCount() {
  std::lock_guard lock(s_mutexService);
  return s_nRefCount;
}

// --- handshake reads: time limits on the connection's clock

bool CNetworkConnection::ReceiveDataWithClockTimeout(void* pvData, int numBytes, Micros timeOut) {
  return ReceiveData(pvData, numBytes, timeOut, /*bOnClock=*/true, zt::LogSite());
}
