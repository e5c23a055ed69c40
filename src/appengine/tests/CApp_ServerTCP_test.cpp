// The TCP server application: the game hooks its network notice server up, and the address the
// host reads names the port the server really bound.
#include "appengine/CApp_ServerTCP.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/LogCapture.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/notices/CKeltorInterface_NoticeServer.h"
#include "virizorave/notices/CNoticeServer_Network.h"
#include "virizorave/testing/PoolFixture.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// The game's side of the hook-up: it starts the server it is handed and stops it again.
class TTcpAppGame : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TTcpAppGame> s_typeData("testTcpAppGame", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
};

class CTcpAppGameListener : public CKeltorInterface_NoticeServer {
 public:
  bool HookupNoticeServer(CKeltorValue* kv, CNoticeServer* pServer, CKVString* kvPocketID) override {
    return pServer->StartListeningForClients(kv, kvPocketID);
  }
  bool UnhookNoticeServer(CKeltorValue* kv, CNoticeServer* pServer) override {
    return pServer->StopListeningForClients(kv);
  }
  bool NotifyConnectionEstablished(CKeltorValue*, CNoticeServer*, CNoticeConnection*) override { return true; }
  bool NotifyConnectionReestablished(CKeltorValue*, CNoticeServer*, CNoticeConnection*) override { return true; }
  bool NotifyConnectionLost(CKeltorValue*, CNoticeServer*, CNoticeConnection*) override { return true; }
  bool NotifyConnectionClosed(CKeltorValue*, CNoticeServer*, CNoticeConnection*) override { return true; }
};

KeltorPtr<CKVType> TTcpAppGame::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  lvType->AddInterface(new CTcpAppGameListener());
  return lvType;
}

class AppServerTcpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (CKeltorInterface_NoticeServer::GetStaticRegData().m_nID < 0)
      ASSERT_TRUE(CKeltorInterface::CRegistrar::RegisterInterface(&CKeltorInterface_NoticeServer::GetStaticRegData()));
    ASSERT_TRUE(m_pool.Start<TTcpAppGame>());
    m_lvGame = m_pool.Get()->CreateValue<TTcpAppGame>();
  }
  void TearDown() override {
    m_lvGame = nullptr;
    EXPECT_TRUE(m_pool.Finish());
  }

  zt::test::LogCapture m_capture;  // before any server thread logs
  zt::test::PoolFixture m_pool;
  KeltorPtr<TTcpAppGame> m_lvGame;
};

TEST_F(AppServerTcpTest, AServerAskedForPortZeroReportsTheBoundPort) {
  zt::test::ScopedLogLevel level(g_LogSrc_AppEngine, ZT_LOG_INFO);
  CApp_ServerTCP app(m_pool.Get(), m_lvGame.get(), CNetAddress("127.0.0.1", 0), "pocket-7");
  std::string strAddress;
  ASSERT_TRUE(app.GetServerAddress(strAddress));
  EXPECT_EQ(strAddress, "127.0.0.1:0");

  ASSERT_TRUE(app.InitNoticeServer());
  EXPECT_TRUE(m_capture.Contains("Hooking up the notice server for pocket pocket-7"));
  app.Update();
  ASSERT_TRUE(app.GetServerAddress(strAddress));
  const int nPort = app.GetNoticeServer()->GetListenAddress().GetPort();
  EXPECT_NE(nPort, 0);
  EXPECT_EQ(strAddress, "127.0.0.1:" + std::to_string(nPort));

  ASSERT_TRUE(app.CleanupNoticeServer());
  EXPECT_EQ(app.GetNoticeServer(), nullptr);
  EXPECT_TRUE(app.CleanupNoticeServer());
}

TEST_F(AppServerTcpTest, APortAlreadyTakenFailsTheHookUp) {
  CApp_ServerTCP first(m_pool.Get(), m_lvGame.get(), CNetAddress("127.0.0.1", 0), "pocket-7");
  ASSERT_TRUE(first.InitNoticeServer());
  first.Update();
  std::string strAddress;
  first.GetServerAddress(strAddress);
  const int nPort = first.GetNoticeServer()->GetListenAddress().GetPort();
  // Another application on the same port: its game reports the failed start.
  KeltorPtr<TTcpAppGame> lvOther = m_pool.Get()->CreateValue<TTcpAppGame>();
  CApp_ServerTCP second(m_pool.Get(), lvOther.get(), CNetAddress("127.0.0.1", nPort), "pocket-8");
  EXPECT_FALSE(second.InitNoticeServer());
  EXPECT_TRUE(m_capture.Contains("Error binding the socket: 98"));
  EXPECT_TRUE(second.CleanupNoticeServer());
  EXPECT_TRUE(first.CleanupNoticeServer());
}

}  // namespace
