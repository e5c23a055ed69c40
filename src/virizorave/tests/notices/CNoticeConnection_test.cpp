// Notice connections: their life (pool, connection object, connection data), the abstract ends'
// shared code, and two pools on two threads exchanging notices.
#include "virizorave/notices/CNoticeConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/notices/CNoticeEnds.h"
#include "virizorave/notices/CNoticeStation.h"
#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/tests/notices/NoticeTestSupport.h"

namespace zt::test {
namespace {

// Connection data of three kinds; each records its destruction in a shared log.
std::vector<std::string>* g_pDestroyed = nullptr;

template <int N>
class CNCD_Test : public CNoticeConnectionData {
 public:
  static const CNoticeConnectionDataType* GetStaticType() {
    static const CNoticeConnectionDataType s_type{"Test"};
    return &s_type;
  }
  const CNoticeConnectionDataType* GetType() const override { return GetStaticType(); }
  explicit CNCD_Test(std::string strName) : m_strName(std::move(strName)) {}
  ~CNCD_Test() override {
    if (g_pDestroyed) g_pDestroyed->push_back(m_strName);
  }

 private:
  std::string m_strName;
};

class NoticeConnectionTest : public PoolTest {
 protected:
  void SetUp() override {
    StartPool<>();
    // A pool without modules: the connection has no module to announce.
    DropCoreModule(m_pPool);
    RegisterTestNoticeTypes();
    g_pDestroyed = &m_vecDestroyed;
  }
  void TearDown() override {
    m_connection.CleanupConnection();
    m_connection.ClearConnectionObject();
    m_connection.m_vecTexts.clear();
    g_pDestroyed = nullptr;
    FinishPool();
  }

  std::vector<std::string> m_vecDestroyed;
  CTestConnection m_connection;
};

TEST_F(NoticeConnectionTest, OneRecordPerKindKeptInOrderAndDestroyedInOrder) {
  ASSERT_TRUE(m_connection.AddConnectionData(CNoticeConnectionData::Create<CNCD_Test<1>>("a")));
  ASSERT_TRUE(m_connection.AddConnectionData(CNoticeConnectionData::Create<CNCD_Test<2>>("b")));
  ASSERT_TRUE(m_connection.AddConnectionData(CNoticeConnectionData::Create<CNCD_Test<3>>("c")));

  auto* pDuplicate = CNoticeConnectionData::Create<CNCD_Test<2>>("b2");
  LogCapture capture;
  EXPECT_FALSE(m_connection.AddConnectionData(pDuplicate));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"pEntry->GetType() != pData->GetType() is false"});
  pDuplicate->Destroy();  // a refused record stays with the caller
  EXPECT_EQ(m_vecDestroyed, std::vector<std::string>{"b2"});
  m_vecDestroyed.clear();

  ASSERT_TRUE(m_connection.RemoveConnectionData<CNCD_Test<2>>());
  EXPECT_EQ(m_vecDestroyed, std::vector<std::string>{"b"});
  EXPECT_EQ(m_connection.GetConnectionData<CNCD_Test<2>>(), nullptr);
  EXPECT_TRUE(m_connection.RemoveConnectionData<CNCD_Test<2>>()) << "removing an absent kind changes nothing";
  ASSERT_NE(m_connection.GetConnectionData<CNCD_Test<3>>(), nullptr);

  m_vecDestroyed.clear();
  EXPECT_TRUE(m_connection.CleanupConnection());
  EXPECT_EQ(m_vecDestroyed, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(m_connection.GetConnectionData<CNCD_Test<1>>(), nullptr);
}

TEST_F(NoticeConnectionTest, APoolOnceUntilCleanedUpAndAnObjectOnceUntilCleared) {
  LogCapture capture;
  EXPECT_FALSE(m_connection.InitConnectionForServer(nullptr));
  ASSERT_TRUE(m_connection.InitConnectionForServer(m_pPool));
  EXPECT_FALSE(m_connection.InitConnectionForClient(m_pPool));
  EXPECT_EQ(m_connection.GetPool(), m_pPool);

  KeltorValuePtr lvFirst(m_pPool->GetString("first"));
  KeltorValuePtr lvSecond(m_pPool->GetString("second"));
  ASSERT_TRUE(m_connection.SetConnectionObject(lvFirst.get()));
  EXPECT_FALSE(m_connection.SetConnectionObject(lvSecond.get()));
  EXPECT_EQ(m_connection.GetConnectionObject(), lvFirst.get());
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL pPool", "!m_spPool is false",
                                                       "!m_kvConnectionObject is false"}));

  ASSERT_TRUE(m_connection.CleanupConnection());
  EXPECT_EQ(m_connection.GetPool(), nullptr);
  EXPECT_EQ(m_connection.GetConnectionObject(), lvFirst.get()) << "clean-up leaves the object";
  EXPECT_TRUE(m_connection.InitConnectionForClient(m_pPool)) << "a cleaned-up connection starts again";
  ASSERT_TRUE(m_connection.ClearConnectionObject());
  EXPECT_TRUE(m_connection.SetConnectionObject(lvSecond.get()));
}

// A client end over a test connection.
class CTestClient : public CNoticeClient {
 public:
  bool ConnectToServer(CKeltorValue*, CKVString*) override { return true; }
  bool DisconnectFromServer(bool) override { return true; }
  CNoticeConnection* GetConnectionToServer() override { return m_pConnection; }
  bool IdleDisconnect(CNotice&) override { return true; }
  bool IsRemote() override { return false; }
  CTestConnection* m_pConnection = nullptr;
};

class CTestServer : public CNoticeServer {
 public:
  bool StartListeningForClients(CKeltorValue*, CKVString*) override { return true; }
  bool StopListeningForClients(CKeltorValue*) override { return true; }
  CNoticeConnection* GetConnectionToClient(const std::shared_ptr<CNoticeStation>& spStation) override {
    return m_spStation->Equals(spStation) ? m_pConnection : nullptr;
  }
  bool CloseClientConnection(CNoticeConnection*) override { return true; }
  bool ReadAllNotices(int& rnCount) override { return m_pConnection->ReadAllNotices(rnCount); }
  bool HasClientConnections() override { return true; }
  std::shared_ptr<CNoticeStation> m_spStation = std::make_shared<CNoticeStation_Local>(false);
  CTestConnection* m_pConnection = nullptr;
};

bool CountCall(void* pvUserData) {
  ++*static_cast<int*>(pvUserData);
  return true;
}

TEST_F(NoticeConnectionTest, TheEndsSendThroughTheirConnectionsAndClientsCountEveryDatagram) {
  CTestConnection serverSide;
  serverSide.m_pPeer = &m_connection;
  m_connection.m_pPeer = &serverSide;
  ASSERT_TRUE(m_connection.InitConnectionForClient(m_pPool));
  CTestServer server;
  server.m_pConnection = &serverSide;
  CTestClient client;
  client.m_pConnection = &m_connection;

  CNotice_TestText text(m_pPool, 1, "one");
  CNotice_TestBytes partial(kTypePartial, {1, 2, 3, 4});
  LogCapture capture;
  EXPECT_FALSE(server.SendNoticeToClient(std::make_shared<CNoticeStation_Local>(true), text));
  EXPECT_FALSE(server.SendNoticeToClient(nullptr, text));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"pConnection is NULL", "Handed in NULL spStation"}));
  ASSERT_TRUE(server.SendNoticeToClient(std::make_shared<CNoticeStation_Local>(false), text));
  ASSERT_TRUE(server.SendNoticeToClient(server.m_spStation, partial));
  ASSERT_TRUE(server.SendNoticeToClient(server.m_spStation, text));

  int nCalls = 0;
  int nCount = -1;
  ASSERT_TRUE(client.ReadAllNotices(&CountCall, &nCalls, nCount));
  EXPECT_EQ(nCount, 3) << "the failed read counts too";
  EXPECT_EQ(nCalls, 3);
  EXPECT_EQ(m_connection.m_vecTexts.size(), 2u);

  ASSERT_TRUE(client.SendNoticeToServer(text));
  ASSERT_TRUE(serverSide.InitConnectionForServer(m_pPool));
  ASSERT_TRUE(server.ReadAllNotices(nCount));
  EXPECT_EQ(nCount, 1);
  serverSide.CleanupConnection();

  CTestClient unconnected;
  EXPECT_FALSE(unconnected.ReadAllNotices(nullptr, nullptr, nCount));
  EXPECT_EQ(nCount, 0);
  EXPECT_FALSE(unconnected.SendNoticeToServer(text));
}

TEST(NoticeStationTest, LocalStationsAreEqualByTheirSide) {
  auto spServer = std::make_shared<CNoticeStation_Local>(true);
  auto spClient = std::make_shared<CNoticeStation_Local>(false);
  EXPECT_TRUE(spServer->Equals(std::make_shared<CNoticeStation_Local>(true)));
  EXPECT_FALSE(spServer->Equals(spClient));
  EXPECT_FALSE(spServer->Equals(nullptr));
  std::string str;
  EXPECT_EQ(spServer->GetDescription(str), "[CNoticeStation_Local - Server]");
  EXPECT_EQ(spClient->GetDescription(str), "[CNoticeStation_Local - Client]");
}

// Two pools, each on its own thread, each end sending to the other while reading what arrives:
// every notice arrives once, in order, its strings interned in the receiving pool.
TEST(NoticeConnectionThreads, TwoPoolsOnTwoThreadsExchangeNotices) {
  RegisterTestNoticeTypes();
  constexpr int kCount = 400;
  CTestConnection server;
  CTestConnection client;
  server.m_pPeer = &client;
  client.m_pPeer = &server;
  std::atomic<int> nReady{0};

  auto run = [&](CTestConnection& rSelf, bool bServer, const char* szPrefix) {
    PoolFixture pool;
    ASSERT_TRUE(pool.Start());
    DropCoreModule(pool.Get());
    CKeltorPool* pPool = pool.Get();
    ASSERT_TRUE(bServer ? rSelf.InitConnectionForServer(pPool) : rSelf.InitConnectionForClient(pPool));
    ++nReady;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Both ends initialised before anything is read.
    while (nReady < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();

    int nSent = 0;
    while ((nSent < kCount || rSelf.m_vecTexts.size() < static_cast<std::size_t>(kCount)) &&
           std::chrono::steady_clock::now() < deadline) {
      if (nSent < kCount) {
        const std::string strText = std::string(szPrefix) + std::to_string(nSent);
        CNotice_TestText notice(pPool, nSent, strText.c_str());
        ASSERT_TRUE(rSelf.SendNoticeToRemote(notice));
        ++nSent;
      }
      int nRead = 0;
      ASSERT_TRUE(rSelf.ReadAllNotices(nRead));
    }
    ASSERT_EQ(rSelf.m_vecTexts.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
      const ReceivedText& r = rSelf.m_vecTexts[static_cast<std::size_t>(i)];
      EXPECT_EQ(r.nNumber, i);
      EXPECT_EQ(r.pPool, pPool);
      EXPECT_EQ(r.lvText.get(), pPool->GetString((std::string(bServer ? "c" : "s") + std::to_string(i)).c_str()).get());
    }
    rSelf.m_vecTexts.clear();
    rSelf.CleanupConnection();
  };
  std::thread serverThread(run, std::ref(server), true, "s");
  std::thread clientThread(run, std::ref(client), false, "c");
  serverThread.join();
  clientThread.join();
}

}  // namespace
}  // namespace zt::test
