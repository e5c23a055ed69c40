// The quit, suspend, fail-code and save callbacks of the adapters and the proxy provider, against a
// host whose services record what they are asked.
#include <gtest/gtest.h>

#include <memory>

#include "testsupport/LogCapture.h"
#include "trelmar/CCallbackQuitExt.h"
#include "trelmar/CProxyInfoProviderTRExt.h"
#include "trelmar/tests/ServiceHost.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CModuleRepositoryList.h"
#include "virizorave/testing/PoolFixture.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

using Calls = std::vector<std::string>;

class HostCallbacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_started.Started());
    CAdapterBindingTestPeer::Bind(m_server, &m_te2Server);
    CAdapterBindingTestPeer::Bind(m_client, &m_te2Client);
  }
  // Drops the host's exit-code and fail-code slots, as an older host's shorter table does.
  void TrimTableBeforeExitCodes() { m_host.table.size = TR2_SLOT_END(TRFuncs, TR2_GetProxyServerForURL); }

  ServiceHost m_host;
  StartedOn m_started{m_host};
  TE2Server m_te2Server{};
  TE2Client m_te2Client{};
  CExtServer m_server;
  CExtClient m_client;
};

TEST_F(HostCallbacksTest, QuitTellsTheHostTheExitCodeThenTheStop) {
  auto spClient = CCallbackQuitExtClient::Create(&m_client);
  auto spServer = CCallbackQuitExtServer::Create(&m_server);
  EXPECT_TRUE(spClient->QuitGame(3));
  EXPECT_TRUE(spServer->QuitGame(0));
  EXPECT_EQ(m_host.vecCalls, (Calls{"client exit 3", "client stop", "server exit 0", "server stop"}));
}

// Without the exit-code slot only exit code 0 counts as told; the client stops anyway, the server
// does not.
TEST_F(HostCallbacksTest, AnUntoldExitCodeStopsTheClientButNotTheServer) {
  TrimTableBeforeExitCodes();
  auto spClient = CCallbackQuitExtClient::Create(&m_client);
  auto spServer = CCallbackQuitExtServer::Create(&m_server);
  LogCapture capture;
  EXPECT_TRUE(spServer->QuitGame(0));
  EXPECT_EQ(m_host.vecCalls, (Calls{"server stop"}));
  m_host.vecCalls.clear();
  EXPECT_FALSE(spServer->QuitGame(2));
  EXPECT_TRUE(m_host.vecCalls.empty());
  EXPECT_TRUE(capture.Contains("Call CExtension::TR2_SetServerExitCode(TE2Server, nExitCode) failed"));
  EXPECT_TRUE(spClient->QuitGame(2));
  EXPECT_EQ(m_host.vecCalls, (Calls{"client stop"}));
}

TEST_F(HostCallbacksTest, MissingAdapterOrHandleCallsNoHostService) {
  auto spClient = CCallbackQuitExtClient::Create(&m_client);
  auto spServer = CCallbackQuitExtServer::Create(&m_server);
  auto spSave = CCallbackSaveExtServer::Create(&m_server);
  CAdapterBindingTestPeer::Bind(m_client, nullptr);
  CAdapterBindingTestPeer::Bind(m_server, nullptr);
  LogCapture capture;
  EXPECT_FALSE(spClient->QuitGame(0));
  EXPECT_FALSE(spClient->SetFailCode(6));
  EXPECT_FALSE(spServer->QuitGame(0));
  EXPECT_FALSE(spServer->SuspendGame(nullptr));
  EXPECT_EQ(spSave->StartOperation_SaveGame(nullptr, nullptr, 1), nullptr);

  spClient->DetachClient();
  spServer->DetachServer();
  EXPECT_FALSE(spClient->QuitGame(0));
  EXPECT_FALSE(spServer->SetFailCode(16));
  EXPECT_TRUE(m_host.vecCalls.empty());
  EXPECT_EQ(capture.Count("te2Client is NULL"), 2u);
  EXPECT_EQ(capture.Count("TE2Server is NULL"), 2u);
  EXPECT_EQ(capture.Count("m_pClient is NULL"), 1u);
  EXPECT_EQ(capture.Count("m_pServer is NULL"), 1u);

  EXPECT_EQ(CCallbackQuitExtClient::Create(nullptr), nullptr);
  EXPECT_EQ(CCallbackSaveExtServer::Create(nullptr), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in NULL pClient"));
  EXPECT_TRUE(capture.Contains("Handed in NULL pServer"));
}

TEST_F(HostCallbacksTest, SuspendHandsTheHostTheCalendarTimeOrNothing) {
  auto spServer = CCallbackQuitExtServer::Create(&m_server);
  // 2025-03-03 14:05:09.750 as microseconds since 1970.
  const int64_t n64Days = 20150;
  const int64_t n64Micros = ((n64Days * 86400 + 14 * 3600 + 5 * 60 + 9) * 1000000) + 750000;
  ScopedLogLevel level(g_LogSrc_KeltorTrelmarExtension, ZT_LOG_INFO);
  LogCapture capture;
  ASSERT_TRUE(spServer->SuspendGame(&n64Micros));
  ASSERT_TRUE(spServer->SuspendGame(nullptr));
  ASSERT_EQ(m_host.vecSuspends.size(), 2u);
  ASSERT_TRUE(m_host.vecSuspends[0].has_value());
  const TR2AutoResumeTime& r = *m_host.vecSuspends[0];
  EXPECT_EQ(std::vector<int32_t>({r.m_nYear, r.m_nMonth, r.m_nDay, r.m_nHour, r.m_nMinute, r.m_nSecond}),
            std::vector<int32_t>({2025, 3, 3, 14, 5, 9}));
  EXPECT_FALSE(m_host.vecSuspends[1].has_value());
  EXPECT_EQ(capture.Texts(),
            (Calls{"Suspending.  Auto resume at: 2025-03-03 14:05:09", "Suspending.  No auto resume."}));

  auto spClient = CCallbackQuitExtClient::Create(&m_client);
  EXPECT_TRUE(spClient->SuspendGame(&n64Micros));
  EXPECT_EQ(m_host.vecSuspends.size(), 2u);
}

TEST_F(HostCallbacksTest, FailCodesReachTheHostAndAHostWithoutThemIsNoFailure) {
  auto spClient = CCallbackQuitExtClient::Create(&m_client);
  auto spServer = CCallbackQuitExtServer::Create(&m_server);
  EXPECT_TRUE(spClient->SetFailCode(9));
  EXPECT_TRUE(spServer->SetFailCode(17));
  EXPECT_EQ(m_host.vecCalls, (Calls{"client fail 9", "server fail 17"}));
  TrimTableBeforeExitCodes();
  EXPECT_TRUE(spServer->SetFailCode(16));
  EXPECT_EQ(m_host.vecCalls.size(), 2u);
}

// The whole path from engine code: the pool keeps the first code and the host hears only that.
TEST_F(HostCallbacksTest, APoolReportsItsFirstFailCodeToTheHost) {
  auto spServer = CCallbackQuitExtServer::Create(&m_server);
  CKeltorPool* pPool = new CKeltorPool();
  pPool->AddRef();
  ASSERT_TRUE(pPool->SetCallbackQuit(spServer.get()));
  EXPECT_TRUE(pPool->SetFailCode(16));
  EXPECT_FALSE(pPool->SetFailCode(2));
  EXPECT_TRUE(pPool->RequestQuit(1));
  EXPECT_TRUE(pPool->IsQuitRequested());
  pPool->Release();
  EXPECT_EQ(m_host.vecCalls, (Calls{"server fail 16", "server exit 1", "server stop"}));
}

TEST_F(HostCallbacksTest, SavesCarryTheirNamesAndIdsToTheHost) {
  CKeltorPool* pPool = new CKeltorPool();
  pPool->AddRef();
  ASSERT_TRUE(zt::test::InitPoolForTest(pPool));
  {
    auto spSave = CCallbackSaveExtServer::Create(&m_server);
    int nOperation = 0;
    m_host.pvOperation = &nOperation;
    KeltorPtr<CKVString> lvName = pPool->GetString("Turn 12");
    KeltorPtr<CKVString> lvDesc = pPool->GetString("Before the siege");
    EXPECT_EQ(spSave->StartOperation_SaveGame(lvName.get(), lvDesc.get(), 7), &nOperation);
    EXPECT_EQ(spSave->StartOperation_AutoSave(lvName.get(), lvDesc.get(), 3, 8), &nOperation);
    EXPECT_EQ(m_host.vecCalls, (Calls{"save Turn 12/Before the siege/7", "autosave Turn 12/Before the siege/3/8"}));

    LogCapture capture;
    m_host.pvOperation = nullptr;
    EXPECT_EQ(spSave->StartOperation_SaveGame(lvName.get(), lvDesc.get(), 9), nullptr);
    EXPECT_EQ(spSave->StartOperation_AutoSave(lvName.get(), nullptr, 1, 9), nullptr);
    EXPECT_EQ(capture.Texts(), (Calls{"pvOperation is NULL", "Handed in NULL lvStrSaveDesc"}));

    EXPECT_TRUE(spSave->FinishOperation(&nOperation));
    m_host.bFinishResult = false;
    EXPECT_FALSE(spSave->FinishOperation(&nOperation));
    EXPECT_EQ(m_host.vecFinished.size(), 2u);
    EXPECT_TRUE(capture.Contains("Call CExtension::TR2_FinishOperation(pvOperation) failed"));
  }
  pPool->CleanupPool();
  pPool->Release();
}

TEST_F(HostCallbacksTest, SaveStatusesOutsideTheKnownOnesCountAsFailed) {
  auto spSave = CCallbackSaveExtServer::Create(&m_server);
  int nOperation = 0;
  const struct {
    int32_t nHostStatus;
    int32_t nResult;
  } arrCases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 2}, {-1, 2}};
  for (const auto& c : arrCases) {
    m_host.nOperationStatus = c.nHostStatus;
    LogCapture capture;
    EXPECT_EQ(spSave->GetSaveResult(&nOperation), c.nResult) << c.nHostStatus;
    const bool bUnknown = c.nHostStatus < 0 || c.nHostStatus > 2;
    EXPECT_EQ(capture.Texts().size(), bUnknown ? 1u : 0u);
    if (bUnknown) {
      EXPECT_EQ(capture.Texts()[0].rfind(
                    "Unknown operation status " + std::to_string(c.nHostStatus) + " for operation 0x", 0),
                0u);
    }
  }
  LogCapture capture;
  EXPECT_EQ(spSave->GetSaveResult(nullptr), 2);
  EXPECT_TRUE(capture.Contains("Handed in NULL pvOperation"));
}

// ---- Proxy provider -------------------------------------------------------------------------

class ProxyProviderTest : public HostCallbacksTest {
 protected:
  zt::IntrusivePtr<CProxyInfoProviderTRExt> m_spProvider = CProxyInfoProviderTRExt::Create();
  CZTString m_strUser;
  CZTString m_strPassword;
};

TEST_F(ProxyProviderTest, ProxyServerIsTheHostsAnswerUnchanged) {
  m_host.strProxyAnswer = "PROXY cache.example:3128; DIRECT";
  CZTString strProxy;
  ASSERT_TRUE(m_spProvider->GetProxyServerForURL("http://example.org/a", &strProxy));
  EXPECT_EQ(strProxy, "PROXY cache.example:3128; DIRECT");

  m_host.strProxyAnswer.reset();
  LogCapture capture;
  EXPECT_FALSE(m_spProvider->GetProxyServerForURL("http://example.org/b", &strProxy));
  EXPECT_FALSE(m_spProvider->GetProxyServerForURL("http://example.org/c", nullptr));
  EXPECT_EQ(capture.Texts(), (Calls{"szProxyServer is NULL", "Handed in NULL pStrProxyServer"}));

  m_host.table.size = TR2_SLOT_END(TRFuncs, TR2_GetProxyCredentials);
  m_host.strProxyAnswer = "DIRECT";
  EXPECT_FALSE(m_spProvider->GetProxyServerForURL("http://example.org/d", &strProxy));
  EXPECT_EQ(m_host.vecCalls.size(), 2u);
}

TEST_F(ProxyProviderTest, AnEmptyUserNameSendsNoCredentials) {
  bool bSawNulls = false;
  m_host.fnCredentials = [&](const char* szHost, const char* szRealm, TR2ProxyCredentials* p) {
    bSawNulls = !p->m_szUserName && !p->m_szPassword && std::string(szHost) == "proxy" &&
                std::string(szRealm) == "corp";
    p->m_szUserName = m_host.HostString("alice");
    p->m_szPassword = m_host.HostString("s3cret");
    return true;
  };
  LogCapture capture;
  ASSERT_TRUE(m_spProvider->GetProxyCredentials("proxy", "corp", &m_strUser, &m_strPassword));
  EXPECT_TRUE(bSawNulls);
  EXPECT_EQ(m_strUser, "alice");
  EXPECT_EQ(m_strPassword, "s3cret");
  for (const std::string& strText : capture.Texts()) EXPECT_EQ(strText.find("s3cret"), std::string::npos);
}

TEST_F(ProxyProviderTest, AUserNameWithoutPasswordFreesBothStringsAndFails) {
  m_strUser = "old-user";
  m_strPassword = "old-pass";
  std::string strSentUser, strSentPassword;
  m_host.fnCredentials = [&](const char*, const char*, TR2ProxyCredentials* p) {
    strSentUser = p->m_szUserName;
    strSentPassword = p->m_szPassword;
    // The host keeps the user name it was given and withdraws the password; the copy it was
    // given stays the library's to free.
    p->m_szPassword = nullptr;
    return true;
  };
  LogCapture capture;
  EXPECT_FALSE(m_spProvider->GetProxyCredentials("proxy", "corp", &m_strUser, &m_strPassword));
  EXPECT_EQ(strSentUser, "old-user");
  EXPECT_EQ(strSentPassword, "old-pass");
  EXPECT_EQ(m_strUser, "old-user");
  EXPECT_EQ(m_strPassword, "old-pass");
  EXPECT_EQ(capture.Texts(),
            (Calls{"Missing either username or password from credentials passed back from Trelmar."}));
  EXPECT_EQ(m_host.LiveBlocks(), 0u);
}

// The host answers with a user name of its own and no password: the name it gave is taken, the
// provider still fails, and the copies it sent as well as the host's answer are freed.
TEST_F(ProxyProviderTest, ANewUserNameWithoutPasswordIsTakenAndEveryHostStringFreed) {
  for (const char* szCurrentUser : {"old-user", ""}) {
    SCOPED_TRACE(szCurrentUser);
    m_strUser = szCurrentUser;
    m_strPassword = "old-pass";
    m_host.fnCredentials = [&](const char*, const char*, TR2ProxyCredentials* p) {
      // The copies stay where they are for the library to free; the answer replaces them.
      p->m_szUserName = m_host.HostString("carol");
      p->m_szPassword = nullptr;
      return true;
    };
    LogCapture capture;
    EXPECT_FALSE(m_spProvider->GetProxyCredentials("proxy", "corp", &m_strUser, &m_strPassword));
    EXPECT_EQ(m_strUser, "carol");
    EXPECT_EQ(m_strPassword, "old-pass");
    EXPECT_EQ(capture.Texts(),
              (Calls{"Missing either username or password from credentials passed back from Trelmar."}));
    EXPECT_EQ(m_host.LiveBlocks(), 0u);
  }
}

// A host may put one string into both fields; the host counts every free, so a second free of
// that string fails the test.
TEST_F(ProxyProviderTest, OneStringInBothFieldsIsFreedOnce) {
  enum class Shared { NewString, SentUserName, SentPassword };
  const struct {
    const char* szName;
    const char* szCurrentUser;
    Shared eShared;
    bool bHostSucceeds;
    const char* szUserOut;
    const char* szPasswordOut;
  } arrCases[] = {
      {"a new string, no user yet", "", Shared::NewString, true, "token", "token"},
      {"a new string over a user", "bob", Shared::NewString, true, "token", "token"},
      {"the user name it was sent", "bob", Shared::SentUserName, true, "bob", "bob"},
      {"the password it was sent", "bob", Shared::SentPassword, true, "pw", "pw"},
      {"a new string, then failing", "bob", Shared::NewString, false, "bob", "pw"},
  };
  for (const auto& c : arrCases) {
    SCOPED_TRACE(c.szName);
    m_strUser = c.szCurrentUser;
    m_strPassword = "pw";
    m_host.fnCredentials = [&](const char*, const char*, TR2ProxyCredentials* p) {
      char* szShared = c.eShared == Shared::SentUserName   ? p->m_szUserName
                       : c.eShared == Shared::SentPassword ? p->m_szPassword
                                                           : m_host.HostString("token");
      p->m_szUserName = szShared;
      p->m_szPassword = szShared;
      return c.bHostSucceeds;
    };
    LogCapture capture;
    EXPECT_EQ(m_spProvider->GetProxyCredentials("proxy", "corp", &m_strUser, &m_strPassword), c.bHostSucceeds);
    EXPECT_EQ(m_strUser, c.szUserOut);
    EXPECT_EQ(m_strPassword, c.szPasswordOut);
    EXPECT_EQ(m_host.LiveBlocks(), 0u);
    if (c.bHostSucceeds) {
      EXPECT_TRUE(capture.Texts().empty());
    }
  }
}

TEST_F(ProxyProviderTest, AFailedHostCallChangesNothingAndStillFreesTheCopies) {
  m_strUser = "bob";
  m_strPassword = "pw";
  m_host.fnCredentials = [&](const char*, const char*, TR2ProxyCredentials* p) {
    p->m_szUserName = m_host.HostString("ignored");  // replaces the copy without freeing it
    return false;
  };
  LogCapture capture;
  EXPECT_FALSE(m_spProvider->GetProxyCredentials("proxy", "corp", &m_strUser, &m_strPassword));
  EXPECT_EQ(m_strUser, "bob");
  EXPECT_EQ(m_strPassword, "pw");
  EXPECT_TRUE(capture.Contains("Call CExtension::TR2_GetProxyCredentials(rStrProxyHost.c_str(), "
                               "rStrProxyRealm.c_str(), &objCredentials) failed"));
  EXPECT_EQ(m_host.LiveBlocks(), 0u);
  EXPECT_FALSE(m_spProvider->GetProxyCredentials("proxy", "corp", nullptr, &m_strPassword));
}

// What goes wrong on the host's side is reported without the credentials, and every host string
// of the call is still given back.
TEST_F(ProxyProviderTest, HostFailuresAreReportedAndEveryCopyFreed) {
  m_host.fnCredentials = [&](const char*, const char*, TR2ProxyCredentials* p) {
    p->m_szUserName = m_host.HostString("dave");
    p->m_szPassword = m_host.HostString("hunter2");
    return true;
  };
  {
    // A free the host refuses is reported by field; the answer itself was good.
    auto pfFree = m_host.table.TR2_FreeString;
    m_host.table.TR2_FreeString = [](void* pv, char* sz) {
      static_cast<ServiceHost*>(pv)->Free(sz);
      return false;
    };
    m_strUser = "bob";
    m_strPassword = "pw";
    LogCapture capture;
    EXPECT_TRUE(m_spProvider->GetProxyCredentials("proxy", "corp", &m_strUser, &m_strPassword));
    EXPECT_EQ(m_strUser, "dave");
    EXPECT_EQ(m_strPassword, "hunter2");
    EXPECT_EQ(capture.Texts(), (Calls{"Call CExtension::TR2_FreeString(objCredentials.m_szUserName) failed",
                                      "Call CExtension::TR2_FreeString(objCredentials.m_szPassword) failed"}));
    EXPECT_EQ(m_host.LiveBlocks(), 0u);
    m_host.table.TR2_FreeString = pfFree;
  }
  {
    // A host table that ends before the credentials service: the call fails, the copies go back.
    m_host.table.size = TR2_SLOT_END(TRFuncs, TR2_GetProxyCredentials) - 1;
    m_strUser = "bob";
    m_strPassword = "pw";
    LogCapture capture;
    EXPECT_FALSE(m_spProvider->GetProxyCredentials("proxy", "corp", &m_strUser, &m_strPassword));
    EXPECT_EQ(m_strUser, "bob");
    EXPECT_EQ(m_strPassword, "pw");
    EXPECT_EQ(capture.Texts(), (Calls{"Call CExtension::TR2_GetProxyCredentials(rStrProxyHost.c_str(), "
                                      "rStrProxyRealm.c_str(), &objCredentials) failed"}));
    EXPECT_EQ(m_host.LiveBlocks(), 0u);
    m_host.table.size = sizeof(TRFuncs);
  }
  LogCapture capture;
  EXPECT_FALSE(m_spProvider->GetProxyCredentials("proxy", "corp", &m_strUser, nullptr));
  EXPECT_EQ(capture.Texts(), (Calls{"Handed in NULL pStrPassword"}));
}

}  // namespace
}  // namespace zt::test
