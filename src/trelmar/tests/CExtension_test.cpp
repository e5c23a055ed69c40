// The host-service wrappers, the operation slots and the client and server registries.
#include "trelmar/CExtension.h"

#include <gtest/gtest.h>

#include <cstring>

#include "appengine/CAppOperation.h"
#include "testsupport/LogCapture.h"
#include "trelmar/CExtClient.h"
#include "trelmar/CExtServer.h"
#include "trelmar/TR2Extension.h"
#include "trelmar/tests/RecordingHost.h"
#include "ztcommon/ZTLogSources.h"

using zt::test::FullFunctionTable;
using zt::test::LogCapture;
using zt::test::RecordingHost;

// Binds adapters the way a successful start will, without an engine to start.
class CExtServerTestPeer {
 public:
  static CExtServer* Make(TE2Server* pHandle, const char* szLocalID) {
    auto* pServer = new CExtServer;
    pServer->m_strLocalServerID = szLocalID;
    pServer->m_pTE2Server = pHandle;
    if (pHandle) pHandle->m_pvTEData = pServer;
    return pServer;
  }
};

class CExtClientTestPeer {
 public:
  static CExtClient* Make(TE2Client* pHandle) {
    auto* pClient = new CExtClient;
    pClient->m_pTEClient = pHandle;
    if (pHandle) pHandle->m_pvTEData = pClient;
    return pClient;
  }
};

namespace {

// Starts the extension with the host's table (possibly trimmed) and cleans up afterwards.
class StartedExtension {
 public:
  explicit StartedExtension(RecordingHost& rHost) {
    m_funcs = FullFunctionTable();
    m_bStarted = keltor::trelmar::InitExtension(&rHost.table, &m_funcs);
  }
  ~StartedExtension() { keltor::trelmar::CleanupExtension(); }
  bool Started() const { return m_bStarted; }
  TE2Funcs& Funcs() { return m_funcs; }

 private:
  TE2Funcs m_funcs;
  bool m_bStarted = false;
};

class TestOperation : public CAppOperation {
 public:
  explicit TestOperation(bool* pbDeleted) : m_pbDeleted(pbDeleted) {}
  bool Perform() override { return true; }

 protected:
  ~TestOperation() override { *m_pbDeleted = true; }

 private:
  bool* m_pbDeleted;
};

}  // namespace

TEST(CExtensionServices, WithoutTableEveryWrapperFailsWithItsValue) {
  LogCapture capture;
  EXPECT_EQ(CExtension::TR2_AllocString(3), nullptr);
  EXPECT_FALSE(CExtension::TR2_FreeString(nullptr));
  EXPECT_EQ(CExtension::TR2_GetOperationStatus(nullptr), 2);
  EXPECT_FALSE(CExtension::TR2_SetClientExitCode(nullptr, 0));
  EXPECT_FALSE(CExtension::TR2_SetServerFailErrorCode(nullptr, 1));
  EXPECT_EQ(capture.Count("ms_pTRFuncs is NULL"), 5u);
  // The silent three log nothing.
  capture.Clear();
  EXPECT_FALSE(CExtension::HostLogMessage(1, "f", "g", 1, "text"));
  EXPECT_EQ(CExtension::HostGetProxyServerForURL("http://x/"), nullptr);
  EXPECT_TRUE(capture.Texts().empty());
}

TEST(CExtensionServices, SlotsBeyondTheTableSizeAreNeverCalled) {
  RecordingHost host;
  // Every slot is set, but the size ends before the log service.
  host.table.size = static_cast<uint32_t>(TR2_SLOT_END(TRFuncs, TR2_SuspendPocket));
  StartedExtension extension(host);
  ASSERT_TRUE(extension.Started());

  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "not for the host");
  EXPECT_TRUE(host.Lines().empty());
  EXPECT_FALSE(CExtension::HostLogMessage(1, "f", "g", 1, "text"));
  EXPECT_FALSE(CExtension::TR2_SetServerFailErrorCode(nullptr, 9));
  EXPECT_EQ(host.nServiceCalls, 0);

  // A standard wrapper's slot beyond the size is reported like a null one.
  host.table.size = static_cast<uint32_t>(offsetof(TRFuncs, TR2_AllocString));
  LogCapture capture;
  EXPECT_EQ(CExtension::TR2_AllocString(1), nullptr);
  EXPECT_TRUE(capture.Contains("ms_pTRFuncs->TR2_AllocString is NULL"));
  EXPECT_TRUE(host.vecAllocLengths.empty());
}

TEST(CExtensionServices, ExitAndFailCodesFollowTheTableSize) {
  struct Case {
    const char* szName;
    size_t nSize;
    bool bNullClientExit;
    bool bNullServerExit;
    bool (*pfnCall)();
    bool bResult;
    int nHostCalls;
    const char* szMessage;  // null: nothing logged
  };
  const Case cases[] = {
      {"client code 0 without slot", TR2_SLOT_END(TRFuncs, TR2_GetProxyServerForURL), false, false,
       [] { return CExtension::TR2_SetClientExitCode(nullptr, 0); }, true, 0, nullptr},
      {"client code 3 without slot", TR2_SLOT_END(TRFuncs, TR2_GetProxyServerForURL), false, false,
       [] { return CExtension::TR2_SetClientExitCode(nullptr, 3); }, false, 0,
       "Tried to set non-zero exit code but trelmar version does not support it."},
      {"server exit code with slot", TR2_SLOT_END(TRFuncs, TR2_SetServerExitCode), false, false,
       [] { return CExtension::TR2_SetServerExitCode(nullptr, 2); }, true, 1, nullptr},
      {"client fail code without slot", TR2_SLOT_END(TRFuncs, TR2_SetServerExitCode), false, false,
       [] { return CExtension::TR2_SetClientFailErrorCode(nullptr, 5); }, false, 0,
       "Unable to report client nFailCode 5 through trelmar interface."},
      {"server fail code without slot", TR2_SLOT_END(TRFuncs, TR2_SetClientFailErrorCode), false, false,
       [] { return CExtension::TR2_SetServerFailErrorCode(nullptr, 12); }, false, 0,
       "Unable to report server nFailCode 12 through trelmar interface."},
      {"server fail code with slot", sizeof(TRFuncs), false, false,
       [] { return CExtension::TR2_SetServerFailErrorCode(nullptr, 12); }, true, 1, nullptr},
      {"null server exit slot inside the table", sizeof(TRFuncs), false, true,
       [] { return CExtension::TR2_SetServerExitCode(nullptr, 0); }, false, 0,
       "ms_pTRFuncs->TR2_SetServerExitCode is NULL"},
      {"null client exit slot inside the table", sizeof(TRFuncs), true, false,
       [] { return CExtension::TR2_SetClientExitCode(nullptr, 0); }, true, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    RecordingHost host;
    host.table.size = static_cast<uint32_t>(c.nSize);
    if (c.bNullClientExit) host.table.TR2_SetClientExitCode = nullptr;
    if (c.bNullServerExit) host.table.TR2_SetServerExitCode = nullptr;
    StartedExtension extension(host);
    ASSERT_TRUE(extension.Started());
    LogCapture capture;
    EXPECT_EQ(c.pfnCall(), c.bResult);
    EXPECT_EQ(host.nServiceCalls, c.nHostCalls);
    if (c.szMessage) {
      EXPECT_EQ(capture.Texts(), std::vector<std::string>{c.szMessage});
    } else {
      EXPECT_TRUE(capture.Texts().empty());
    }
  }
}

TEST(CExtensionServices, NullStatusSlotFailsWithStatusTwo) {
  RecordingHost host;
  host.table.TR2_GetOperationStatus = nullptr;
  StartedExtension extension(host);
  LogCapture capture;
  EXPECT_EQ(CExtension::TR2_GetOperationStatus(&host), 2);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"ms_pTRFuncs->TR2_GetOperationStatus is NULL"});
}

TEST(CExtensionServices, AllocStringCopiesIntoAHostString) {
  RecordingHost host;
  StartedExtension extension(host);
  char* szEmpty = CExtension::AllocString("");
  ASSERT_NE(szEmpty, nullptr);
  EXPECT_STREQ(szEmpty, "");
  char* szText = CExtension::AllocString(CZTString("pocket-7"));
  ASSERT_NE(szText, nullptr);
  EXPECT_STREQ(szText, "pocket-7");
  EXPECT_EQ(host.vecAllocLengths, (std::vector<size_t>{0, 8}));
  EXPECT_TRUE(CExtension::TR2_FreeString(szEmpty));
  EXPECT_TRUE(CExtension::TR2_FreeString(szText));

  host.bRefuseAlloc = true;
  LogCapture capture;
  EXPECT_EQ(CExtension::AllocString("x"), nullptr);
  EXPECT_TRUE(capture.Contains("Creation of szValue failed"));
}

TEST(CExtensionOperations, StatusAndFinishThroughTheTable) {
  RecordingHost host;
  StartedExtension extension(host);
  ASSERT_TRUE(extension.Started());
  TE2Funcs& funcs = extension.Funcs();
  LogCapture capture;

  EXPECT_EQ(funcs.TE2_GetOperationStatus(nullptr), 2);
  EXPECT_FALSE(funcs.TE2_FinishOperation(nullptr));
  EXPECT_EQ(capture.Count("Handed in NULL pvOperation"), 2u);

  struct Case {
    void (*pfnMark)(CAppOperation*);
    int32_t nStatus;
  };
  const Case cases[] = {
      {[](CAppOperation*) {}, 0},
      {[](CAppOperation* p) { p->MarkFinished(); }, 1},
      {[](CAppOperation* p) { p->MarkFailed(); }, 2},
  };
  for (const Case& c : cases) {
    bool bDeleted = false;
    auto* pOperation = new TestOperation(&bDeleted);
    c.pfnMark(pOperation);
    EXPECT_EQ(funcs.TE2_GetOperationStatus(pOperation), c.nStatus);
    EXPECT_TRUE(funcs.TE2_FinishOperation(pOperation));
    EXPECT_TRUE(bDeleted);
  }
}

TEST(CExtensionRegistries, ClientsAreRegisteredOnce) {
  LogCapture capture;
  CExtClient* pClient = CExtClientTestPeer::Make(nullptr);
  EXPECT_TRUE(CExtension::AddClient(pClient));
  EXPECT_FALSE(CExtension::AddClient(pClient));
  EXPECT_TRUE(capture.Contains("ms_setClients.find(pClient) == ms_setClients.end() is false"));
  EXPECT_EQ(CExtension::GetClientCount(), 1u);
  EXPECT_FALSE(CExtension::AddClient(nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL pClient"));

  EXPECT_TRUE(CExtension::RemoveClient(pClient));
  EXPECT_TRUE(CExtension::RemoveClient(pClient));
  EXPECT_EQ(CExtension::GetClientCount(), 0u);
  delete pClient;
}

TEST(CExtensionRegistries, LocalServerIDsAreUnique) {
  LogCapture capture;
  CExtServer* pFirst = CExtServerTestPeer::Make(nullptr, "alpha");
  CExtServer* pSecond = CExtServerTestPeer::Make(nullptr, "alpha");
  CExtServer* pNetwork = CExtServerTestPeer::Make(nullptr, "");

  EXPECT_TRUE(CExtension::AddServer(pFirst));
  EXPECT_FALSE(CExtension::AddServer(pSecond));
  EXPECT_TRUE(capture.Contains("ms_mapLocalServers.find(rStrLocalID) == ms_mapLocalServers.end() is false"));
  EXPECT_TRUE(CExtension::AddServer(pNetwork));
  EXPECT_EQ(CExtension::GetServerCount(), 2u);
  EXPECT_EQ(CExtension::GetLocalServerCount(), 1u);
  EXPECT_EQ(CExtension::GetServer("alpha"), pFirst);

  // Destroying the refused duplicate must not take the registered server's name with it.
  EXPECT_TRUE(CExtension::RemoveServer(pSecond));
  EXPECT_EQ(CExtension::GetServer("alpha"), pFirst);

  capture.Clear();
  EXPECT_EQ(CExtension::GetServer("beta"), nullptr);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Couldn't find local server named 'beta'"});

  EXPECT_TRUE(CExtension::RemoveServer(pFirst));
  EXPECT_TRUE(CExtension::RemoveServer(pNetwork));
  EXPECT_EQ(CExtension::GetLocalServerCount(), 0u);
  delete pFirst;
  delete pSecond;
  delete pNetwork;
}

TEST(CExtensionRegistries, CleanupDestroysClientsBeforeServersAndUnbindsHandles) {
  RecordingHost host;
  auto extension = std::make_unique<StartedExtension>(host);
  ASSERT_TRUE(extension->Started());

  TE2Server serverHandle{};
  TE2Client clientHandle{};
  ASSERT_TRUE(CExtension::AddServer(CExtServerTestPeer::Make(&serverHandle, "local")));
  ASSERT_TRUE(CExtension::AddClient(CExtClientTestPeer::Make(&clientHandle)));

  extension.reset();
  EXPECT_EQ(host.Texts(), (std::vector<std::string>{"Cleaning up Keltor extension", "Destroying client.",
                                                    "Destroying server."}));
  EXPECT_EQ(serverHandle.m_pvTEData, nullptr);
  EXPECT_EQ(clientHandle.m_pvTEData, nullptr);
  EXPECT_EQ(CExtension::GetServerCount(), 0u);
  EXPECT_EQ(CExtension::GetClientCount(), 0u);
}

TEST(CExtensionSlots, HandleChecksComeFirstAndNoSlotThrows) {
  RecordingHost host;
  StartedExtension extension(host);
  TE2Funcs& funcs = extension.Funcs();
  LogCapture capture;

  EXPECT_EQ(funcs.TE2_GetServerStatus(nullptr), 4);
  EXPECT_EQ(capture.Texts().back(), "Handed in NULL TE2Server");
  TE2Server unbound{};
  EXPECT_EQ(funcs.TE2_GetServerStatus(&unbound), 4);
  EXPECT_EQ(capture.Texts().back(), "TE2Server->m_pvTEData is NULL");
  EXPECT_EQ(funcs.TE2_GetClientStatus(nullptr), 4);
  EXPECT_EQ(capture.Texts().back(), "Handed in NULL teClient");
  EXPECT_EQ(funcs.TE2_GetPocketId(&unbound), nullptr);
  EXPECT_EQ(capture.Texts().back(), "Handed in NULL TE2Server->m_pvTEData");
  EXPECT_FALSE(funcs.TE2_StartServer(&unbound, nullptr, "LOCAL:a", "p"));
  EXPECT_EQ(capture.Texts().back(), "Handed in NULL pPlayable");

  // Destroying twice: the second call finds no adapter.
  TE2Server handle{};
  ASSERT_TRUE(CExtension::AddServer(CExtServerTestPeer::Make(&handle, "")));
  EXPECT_TRUE(funcs.TE2_DestroyServer(&handle));
  EXPECT_FALSE(funcs.TE2_DestroyServer(&handle));
  EXPECT_EQ(capture.Texts().back(), "TE2Server->m_pvTEData is NULL");
}
