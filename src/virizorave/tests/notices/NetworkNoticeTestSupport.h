// Test support for the TCP notice transport: a relay on 127.0.0.1 that carries links between
// clients and a server and can cut a link at any byte or refuse new ones, a game-client double
// that carries the "NoticeClient" listener interface and records what it is told, and a wait that
// polls a condition with a generous real-time cap (a guard against hangs, never a pass condition).
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Socket.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/notices/CKeltorInterface_NoticeClient.h"
#include "virizorave/notices/CNoticeConnection.h"

namespace zt::test {

// Polls the condition every millisecond; false when the cap passed first.
inline bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::seconds cap = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + cap;
  while (!fnDone()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Forwards every link it accepts to the target port. A cut closes both sides of a link after
// exactly the bytes allowed have passed in the direction named.
class TNoticeRelay {
 public:
  enum EDirection { ToServer = 0, ToClient = 1 };

  explicit TNoticeRelay(uint16_t uiTargetPort) : m_uiTargetPort(uiTargetPort) {
    int nError = 0;
    m_listener = zt::platform::TcpSocket::Open(&nError);
    EXPECT_EQ(m_listener.Bind(htonl(INADDR_LOOPBACK), 0), 0);
    EXPECT_EQ(m_listener.GetLocalPort(&m_uiPort), 0);
    EXPECT_EQ(m_listener.Listen(), 0);
    m_thread = std::thread([this] { Run(); });
  }
  ~TNoticeRelay() {
    m_bRunning = false;
    m_thread.join();
  }

  uint16_t GetPort() const { return m_uiPort; }
  // Every link now open is cut after nBytes more bytes in the direction.
  void CutOpenLinksAfter(EDirection eDirection, int64_t nBytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& spLink : m_vecLinks) spLink->anCutAt[eDirection] = spLink->anPassed[eDirection] + nBytes;
  }
  // The next link accepted is cut after nBytes in the direction.
  void CutNextLinkAfter(EDirection eDirection, int64_t nBytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nNextCutDirection = eDirection;
    m_nNextCutAt = nBytes;
  }
  // While refusing, new links are closed at once and open ones are cut.
  void SetRefusing(bool bRefusing) {
    m_bRefusing = bRefusing;
    if (bRefusing) CutOpenLinksAfter(ToServer, 0);
  }
  int GetLinksAccepted() const { return m_nAccepted.load(); }

 private:
  struct Link {
    zt::platform::TcpSocket aSockets[2];  // [ToServer]: the socket towards the server
    std::array<int64_t, 2> anPassed{0, 0};
    std::array<int64_t, 2> anCutAt{INT64_MAX, INT64_MAX};
    bool bClosed = false;
  };

  void Accept() {
    uint32_t uiAddr = 0;
    uint16_t uiPort = 0;
    int nError = 0;
    zt::platform::TcpSocket client = m_listener.Accept(&uiAddr, &uiPort, &nError);
    if (!client.IsValid()) return;
    ++m_nAccepted;
    if (m_bRefusing) return;
    zt::platform::TcpSocket server =
        zt::platform::ConnectTcp(htonl(INADDR_LOOPBACK), m_uiTargetPort, std::chrono::seconds(5), &nError);
    if (!server.IsValid()) return;
    client.SetNonBlocking(false);
    server.SetNonBlocking(false);
    auto spLink = std::make_shared<Link>();
    spLink->aSockets[ToServer] = std::move(server);
    spLink->aSockets[ToClient] = std::move(client);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nNextCutAt >= 0) {
      spLink->anCutAt[m_nNextCutDirection] = m_nNextCutAt;
      m_nNextCutAt = -1;
    }
    m_vecLinks.push_back(spLink);
  }

  // Moves what one side sent to the other; false when the link is to close.
  static bool Forward(Link& rLink, EDirection eDirection) {
    zt::platform::TcpSocket& rFrom = rLink.aSockets[1 - eDirection];
    zt::platform::TcpSocket& rTo = rLink.aSockets[eDirection];
    const int64_t nAllowed = rLink.anCutAt[eDirection] - rLink.anPassed[eDirection];
    if (nAllowed <= 0) return false;
    char ab[16384];
    const auto io = rFrom.Receive(ab, static_cast<std::size_t>(std::min<int64_t>(nAllowed, sizeof(ab))));
    if (io.eStatus != zt::platform::SocketIo::Status::Done) return false;
    std::size_t nDone = 0;
    while (nDone < io.nBytes) {
      const auto ioOut = rTo.Send(ab + nDone, io.nBytes - nDone);
      if (ioOut.eStatus != zt::platform::SocketIo::Status::Done) return false;
      nDone += ioOut.nBytes;
    }
    rLink.anPassed[eDirection] += static_cast<int64_t>(io.nBytes);
    return rLink.anPassed[eDirection] < rLink.anCutAt[eDirection];
  }

  void Run() {
    while (m_bRunning) {
      std::vector<std::shared_ptr<Link>> vecLinks;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        vecLinks = m_vecLinks;
      }
      std::vector<zt::platform::PollEntry> vecEntries{{m_listener.Fd(), true, false}};
      for (auto& spLink : vecLinks) {
        vecEntries.push_back({spLink->aSockets[ToServer].Fd(), true, false});
        vecEntries.push_back({spLink->aSockets[ToClient].Fd(), true, false});
      }
      int nError = 0;
      if (zt::platform::Poll(vecEntries, std::chrono::milliseconds(5), &nError) < 0) continue;
      if (vecEntries[0].bReadable) Accept();
      std::lock_guard<std::mutex> lock(m_mutex);
      for (std::size_t i = 0; i < vecLinks.size(); ++i) {
        Link& rLink = *vecLinks[i];
        bool bOpen = rLink.anPassed[ToServer] < rLink.anCutAt[ToServer] &&
                     rLink.anPassed[ToClient] < rLink.anCutAt[ToClient];
        if (bOpen && vecEntries[1 + 2 * i + 1].bReadable) bOpen = Forward(rLink, ToServer);
        if (bOpen && vecEntries[1 + 2 * i].bReadable) bOpen = Forward(rLink, ToClient);
        if (!bOpen) rLink.bClosed = true;
      }
      std::erase_if(m_vecLinks, [](const std::shared_ptr<Link>& sp) { return sp->bClosed; });
    }
  }

  uint16_t m_uiTargetPort;
  uint16_t m_uiPort = 0;
  zt::platform::TcpSocket m_listener;
  std::atomic<bool> m_bRunning{true};
  std::atomic<bool> m_bRefusing{false};
  std::atomic<int> m_nAccepted{0};
  std::mutex m_mutex;
  std::vector<std::shared_ptr<Link>> m_vecLinks;
  int m_nNextCutDirection = ToServer;
  int64_t m_nNextCutAt = -1;
  std::thread m_thread;
};

// The game client as a network notice client sees it. Used on the client pool's thread only.
class TNetGameClient : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TNetGameClient> s_typeData("testNetGameClient", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  std::vector<std::string> m_vecCalls;  // "Lost", "Reestablished", "Closed", "Idle" in order
};

class CNetGameClientListener : public CKeltorInterface_NoticeClient {
 public:
  bool NotifyConnectionLost(CKeltorValue* lv, CNoticeClient*, CNoticeConnection*) override { return Record(lv, "Lost"); }
  bool NotifyConnectionReestablished(CKeltorValue* lv, CNoticeClient*, CNoticeConnection*) override {
    return Record(lv, "Reestablished");
  }
  bool NotifyConnectionClosed(CKeltorValue* lv, CNoticeClient*, CNoticeConnection*) override {
    return Record(lv, "Closed");
  }
  bool NotifyConnectionIdle(CKeltorValue* lv, CNoticeClient*, CNoticeConnection*) override { return Record(lv, "Idle"); }

 private:
  static bool Record(CKeltorValue* lv, const char* szCall) {
    static_cast<TNetGameClient*>(lv)->m_vecCalls.emplace_back(szCall);
    return true;
  }
};

inline KeltorPtr<CKVType> TNetGameClient::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  lvType->AddInterface(new CNetGameClientListener());
  return lvType;
}

inline void EnsureNoticeClientInterfaceKind() {
  static const bool s_bRegistered = CKeltorInterface_NoticeClient::GetStaticRegData().m_nID >= 0 ||
                                    CKeltorInterface::CRegistrar::RegisterInterface(
                                        &CKeltorInterface_NoticeClient::GetStaticRegData());
  ASSERT_TRUE(s_bRegistered);
}

}  // namespace zt::test
