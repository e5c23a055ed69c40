// Notices over the TCP notice transport on 127.0.0.1, beside the same bytes over a plain socket
// pair: a stream of 4 KiB notices (one writer, one reader thread) and a 64-byte ping-pong. The
// transport adds its datagram words, acknowledgements, two link threads per end and the game
// threads' reads; the raw pair shows what the loopback itself costs.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/Socket.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/net/CNetConnectMethod.h"
#include "virizorave/notices/CKeltorInterface_NoticeServer.h"
#include "virizorave/notices/CNotice.h"
#include "virizorave/notices/CNoticeClient_Network.h"
#include "virizorave/notices/CNoticeServer_Network.h"
#include "virizorave/io/CSimpleStream.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVString.h"

namespace {

using zt::platform::SocketIo;
using zt::platform::TcpSocket;

constexpr std::size_t kStreamBody = 4096;
constexpr int kStreamNotices = 256;
constexpr std::size_t kPingBody = 64;
constexpr uint32_t kTypeBenchBlob = 0x7E0000B1;
constexpr uint32_t kTypeBenchPing = 0x7E0000B2;
constexpr uint32_t kTypeBenchPong = 0x7E0000B3;

// Round trips vary; their median and 99th percentile say more than the mean.
class RoundTrips {
 public:
  void Start() { m_start = std::chrono::steady_clock::now(); }
  void Stop() { m_vec.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - m_start).count()); }
  void Report(benchmark::State& state) {
    if (m_vec.empty()) return;
    std::sort(m_vec.begin(), m_vec.end());
    state.counters["p50_us"] = m_vec[m_vec.size() / 2];
    state.counters["p99_us"] = m_vec[m_vec.size() * 99 / 100];
  }

 private:
  std::chrono::steady_clock::time_point m_start;
  std::vector<double> m_vec;
};

// --- plain sockets

std::pair<TcpSocket, TcpSocket> RawPair() {
  int nError = 0;
  TcpSocket listener = TcpSocket::Open(&nError);
  listener.Bind(htonl(INADDR_LOOPBACK), 0);
  uint16_t uiPort = 0;
  listener.GetLocalPort(&uiPort);
  listener.Listen();
  TcpSocket a = zt::platform::ConnectTcp(htonl(INADDR_LOOPBACK), uiPort, std::chrono::seconds(5), &nError);
  uint32_t uiAddr = 0;
  uint16_t uiPeer = 0;
  TcpSocket b = listener.Accept(&uiAddr, &uiPeer, &nError);
  a.SetNonBlocking(false);
  b.SetNonBlocking(false);
  return {std::move(a), std::move(b)};
}

bool SendAll(TcpSocket& rSocket, const char* p, std::size_t n) {
  while (n > 0) {
    const SocketIo io = rSocket.Send(p, n);
    if (io.eStatus != SocketIo::Status::Done) return false;
    p += io.nBytes;
    n -= io.nBytes;
  }
  return true;
}

bool ReceiveAll(TcpSocket& rSocket, char* p, std::size_t n) {
  while (n > 0) {
    const SocketIo io = rSocket.Receive(p, n);
    if (io.eStatus != SocketIo::Status::Done) return false;
    p += io.nBytes;
    n -= io.nBytes;
  }
  return true;
}

void BM_RawSocketStream_Loopback(benchmark::State& state) {
  auto [writer, reader] = RawPair();
  // What one notice is on the wire: header and body.
  const std::size_t nChunk = kStreamBody + 8;
  std::atomic<int64_t> nReceived{0};
  std::thread threadReader([&, &rReader = reader] {
    std::vector<char> vec(65536);
    for (;;) {
      const SocketIo io = rReader.Receive(vec.data(), vec.size());
      if (io.eStatus != SocketIo::Status::Done) return;
      nReceived.fetch_add(static_cast<int64_t>(io.nBytes), std::memory_order_release);
    }
  });
  std::vector<char> vecChunk(nChunk, 'x');
  int64_t nSent = 0;
  for (auto _ : state) {
    for (int i = 0; i < kStreamNotices; ++i) SendAll(writer, vecChunk.data(), nChunk);
    nSent += static_cast<int64_t>(nChunk) * kStreamNotices;
    while (nReceived.load(std::memory_order_acquire) < nSent) std::this_thread::yield();
  }
  writer.Shutdown();
  threadReader.join();
  state.SetBytesProcessed(state.iterations() * kStreamNotices * static_cast<int64_t>(kStreamBody));
}
BENCHMARK(BM_RawSocketStream_Loopback)->UseRealTime();

void BM_RawSocketPingPong_Loopback(benchmark::State& state) {
  auto [near, far] = RawPair();
  std::thread threadEcho([&, &rFar = far] {
    char ab[kPingBody + 8];
    while (ReceiveAll(rFar, ab, sizeof(ab)) && SendAll(rFar, ab, sizeof(ab))) {
    }
  });
  char ab[kPingBody + 8] = {};
  RoundTrips trips;
  for (auto _ : state) {
    trips.Start();
    SendAll(near, ab, sizeof(ab));
    ReceiveAll(near, ab, sizeof(ab));
    trips.Stop();
  }
  near.Shutdown();
  threadEcho.join();
  trips.Report(state);
}
BENCHMARK(BM_RawSocketPingPong_Loopback)->UseRealTime();

// --- the notice transport

std::atomic<int64_t> g_nBlobBytes{0};
std::atomic<int64_t> g_nPongs{0};

class CBenchNotice : public CNotice {
 public:
  CBenchNotice(uint32_t uiType, std::size_t nBytes) : CNotice(uiType), m_vecBody(nBytes, 'x') {}
  bool WriteNoticeToStream(CNoticeConnection*, CSimpleStream* pStream) override {
    return pStream->WriteData(m_vecBody.data(), m_vecBody.size());
  }

 private:
  std::vector<char> m_vecBody;
};

bool ReadBlob(CNoticeConnection*, CSimpleStream* pStream) {
  char ab[kStreamBody];
  const std::size_t n = pStream->GetBytesLeftToRead();
  if (n > sizeof(ab) || !pStream->ReadData(ab, n)) return false;
  g_nBlobBytes.fetch_add(static_cast<int64_t>(n), std::memory_order_release);
  return true;
}

bool ReadPing(CNoticeConnection* pConnection, CSimpleStream* pStream) {
  char ab[kPingBody];
  if (!pStream->ReadData(ab, sizeof(ab))) return false;
  CBenchNotice pong(kTypeBenchPong, kPingBody);
  return pConnection->SendNoticeToRemote(pong);
}

bool ReadPong(CNoticeConnection*, CSimpleStream* pStream) {
  char ab[kPingBody];
  if (!pStream->ReadData(ab, sizeof(ab))) return false;
  g_nPongs.fetch_add(1, std::memory_order_release);
  return true;
}

CNoticeTypeRegistration s_regBlob(kTypeBenchBlob, "BenchBlob", &ReadBlob);
CNoticeTypeRegistration s_regPing(kTypeBenchPing, "BenchPing", &ReadPing);
CNoticeTypeRegistration s_regPong(kTypeBenchPong, "BenchPong", &ReadPong);

// The game server as the notice server sees it: it accepts every link and ignores the rest.
class BGameServer : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<BGameServer> s_typeData("benchGameServer", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
};

class BGameServerListener : public CKeltorInterface_NoticeServer {
 public:
  bool HookupNoticeServer(CKeltorValue*, CNoticeServer*, CKVString*) override { return true; }
  bool UnhookNoticeServer(CKeltorValue*, CNoticeServer*) override { return true; }
  bool NotifyConnectionEstablished(CKeltorValue*, CNoticeServer*, CNoticeConnection*) override { return true; }
  bool NotifyConnectionReestablished(CKeltorValue*, CNoticeServer*, CNoticeConnection*) override { return true; }
  bool NotifyConnectionLost(CKeltorValue*, CNoticeServer*, CNoticeConnection*) override { return true; }
  bool NotifyConnectionClosed(CKeltorValue*, CNoticeServer*, CNoticeConnection*) override { return true; }
};

KeltorPtr<CKVType> BGameServer::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  lvType->AddInterface(new BGameServerListener());
  return lvType;
}

// A server pool whose game thread reads all notices without pause, and a client of it whose pool
// the benchmark's thread drives.
class NoticeLoopback {
 public:
  NoticeLoopback() {
    if (CKeltorInterface_NoticeServer::GetStaticRegData().m_nID < 0)
      CKeltorInterface::CRegistrar::RegisterInterface(&CKeltorInterface_NoticeServer::GetStaticRegData());
    m_serverPool.Start<BGameServer>();
    m_clientPool.Start<>();
    m_lvGame = m_serverPool.Get()->CreateValue<BGameServer>();
    m_pServer = CNoticeServer_Network::Create(m_serverPool.Get(), CNetAddress("127.0.0.1", 0));
    m_pServer->StartListeningForClients(m_lvGame.get(), m_serverPool.Get()->GetString("bench").get());
    m_pClient = CNoticeClient_Network::Create(
        m_clientPool.Get(), CNetAddress("127.0.0.1", m_pServer->GetListenAddress().GetPort()),
        zt::SteadyClock::Get(), &m_vecDirect);
    // The client's value only needs to exist: the link is not cut here, so nobody is told anything.
    m_lvClientValue = m_clientPool.Get()->GetString("client");
    m_bOk = m_pClient->GetNetworkConnection().OpenConnection(m_clientPool.Get(),
                                                             m_clientPool.Get()->GetString("bench").get()) &&
            m_pClient->GetNetworkConnection().InitConnectionForClient(m_clientPool.Get());
    m_threadServer = std::thread([this] {
      while (m_bRunning.load(std::memory_order_acquire)) {
        int n = 0;
        m_pServer->ReadAllNotices(n);
        // A game server ticks; spinning on its lock would starve the transport's threads.
        std::this_thread::yield();
      }
    });
  }
  ~NoticeLoopback() {
    m_bRunning = false;
    m_threadServer.join();
    m_pClient->Destroy();
    m_pServer->StopListeningForClients(m_lvGame.get());
    m_pServer->Destroy();
    m_lvGame = nullptr;
    m_lvClientValue = nullptr;
  }

  bool Ok() const { return m_bOk; }
  bool Send(uint32_t uiType, std::size_t nBytes) {
    CBenchNotice notice(uiType, nBytes);
    return m_pClient->GetNetworkConnection().SendNoticeToRemote(notice);
  }
  void ClientTick() {
    int n = 0;
    m_pClient->GetNetworkConnection().ReadAllNotices(n);
  }

 private:
  zt::test::PoolFixture m_serverPool;
  zt::test::PoolFixture m_clientPool;
  KeltorPtr<BGameServer> m_lvGame;
  KeltorPtr<CKVString> m_lvClientValue;
  CNoticeServer_Network* m_pServer = nullptr;
  CNoticeClient_Network* m_pClient = nullptr;
  CNetConnectMethod_Direct m_direct;
  CNoticeClient_Network::ConnectMethods m_vecDirect{&m_direct};
  std::atomic<bool> m_bRunning{true};
  bool m_bOk = false;
  std::thread m_threadServer;
};

void BM_NoticeStream_Loopback(benchmark::State& state) {
  NoticeLoopback loopback;
  if (!loopback.Ok()) {
    state.SkipWithError("no link");
    return;
  }
  int64_t nSent = g_nBlobBytes.load();
  for (auto _ : state) {
    for (int i = 0; i < kStreamNotices; ++i) loopback.Send(kTypeBenchBlob, kStreamBody);
    nSent += static_cast<int64_t>(kStreamBody) * kStreamNotices;
    while (g_nBlobBytes.load(std::memory_order_acquire) < nSent) std::this_thread::yield();
  }
  state.SetBytesProcessed(state.iterations() * kStreamNotices * static_cast<int64_t>(kStreamBody));
}
BENCHMARK(BM_NoticeStream_Loopback)->UseRealTime();

void BM_NoticePingPong_Loopback(benchmark::State& state) {
  NoticeLoopback loopback;
  if (!loopback.Ok()) {
    state.SkipWithError("no link");
    return;
  }
  int64_t nPongs = g_nPongs.load();
  RoundTrips trips;
  for (auto _ : state) {
    trips.Start();
    loopback.Send(kTypeBenchPing, kPingBody);
    ++nPongs;
    while (g_nPongs.load(std::memory_order_acquire) < nPongs) loopback.ClientTick();
    trips.Stop();
  }
  trips.Report(state);
}
BENCHMARK(BM_NoticePingPong_Loopback)->UseRealTime();

}  // namespace
