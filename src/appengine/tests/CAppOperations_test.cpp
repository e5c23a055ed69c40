// The operations the host receives reach their game with the right arguments, in queue order, and
// report the game's answer as their status.
#include "appengine/CAppOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"

using zt::test::LogCapture;

namespace {

class FakeGameServer : public CApp_GameServer {
 public:
  FakeGameServer() { SetAppState(STATE_RUNNING); }
  using CAppInstance::PerformQueuedOperations;
  using CAppInstance::SetAppState;

  bool JoinGame(const CZTString& strUserName, const CZTString& strSessionToken) override {
    return Record("join " + strUserName.ToStd() + " " + strSessionToken.ToStd());
  }
  bool LeaveGame(const CZTString& strSessionToken) override { return Record("leave " + strSessionToken.ToStd()); }
  bool SaveGame(const CZTString& strFilename) override { return Record("save " + strFilename.ToStd()); }
  bool SetGameAttributeValue(const CZTString& strName, const CZTString& strValue) override {
    return Record("game " + strName.ToStd() + "=" + strValue.ToStd());
  }
  bool SetUserAttributeValue(const CZTString& strSessionToken, const CZTString& strName,
                             const CZTString& strValue) override {
    return Record("user " + strSessionToken.ToStd() + " " + strName.ToStd() + "=" + strValue.ToStd());
  }
  bool SetPocketID(const CZTString& strPocketID) override { return Record("pocket " + strPocketID.ToStd()); }
  bool GameNotifySaveFinished(int32_t nSaveID, int32_t eSaveResult) override {
    return Record("saved " + std::to_string(nSaveID) + " " + std::to_string(eSaveResult));
  }

  std::vector<std::string> m_vecCalls;
  bool m_bAccept = true;

 private:
  bool Record(std::string strCall) {
    m_vecCalls.push_back(std::move(strCall));
    return m_bAccept;
  }
};

class FakeWindowedClient : public CApp_GameClientWin32 {
 public:
  FakeWindowedClient() { SetAppState(STATE_RUNNING); }
  using CAppInstance::PerformQueuedOperations;

  bool SetClientAttributeValue(const CZTString& strName, const CZTString& strValue) override {
    m_vecCalls.push_back("client " + strName.ToStd() + "=" + strValue.ToStd());
    return true;
  }
  bool SetResolution(const CDisplayMode& displayMode) override {
    m_vecCalls.push_back("resolution " + std::to_string(displayMode.m_width) + "x" +
                         std::to_string(displayMode.m_height));
    return m_bAccept;
  }

  std::vector<std::string> m_vecCalls;
  bool m_bAccept = true;
};

// Queues an operation as an adapter would and hands back the host's handle.
CAppOperation* Queue(CAppInstance& rInstance, CAppOperation* pOperation) {
  EXPECT_TRUE(rInstance.QueueOperation(pOperation));
  return pOperation;
}

}  // namespace

TEST(AppOperations, ServerRequestsReachTheGameInQueueOrder) {
  LogCapture capture;
  FakeGameServer server;
  std::vector<CAppOperation*> vecHandles = {
      Queue(server, new CAppOperJoinGame(&server, "Ann", "u1")),
      Queue(server, new CAppOperSetUserAttribute(&server, "u1", "nation", "north")),
      Queue(server, new CAppOperSetGameAttribute(&server, "turns", "40")),
      Queue(server, new CAppOperSetPocketId(&server, "pocket-7")),
      Queue(server, new CAppOperSaveGame(&server, "autosave")),
      Queue(server, new CAppOperLeaveGame(&server, "u1")),
  };
  for (CAppOperation* pHandle : vecHandles) EXPECT_EQ(pHandle->GetStatus(), CAppOperation::STATUS_PENDING);

  server.PerformQueuedOperations();
  EXPECT_EQ(server.m_vecCalls, (std::vector<std::string>{"join Ann u1", "user u1 nation=north", "game turns=40",
                                                         "pocket pocket-7", "save autosave", "leave u1"}));
  for (CAppOperation* pHandle : vecHandles) {
    EXPECT_EQ(pHandle->GetStatus(), CAppOperation::STATUS_FINISHED);
    pHandle->Release();
  }
  EXPECT_TRUE(capture.Contains("Saved to 'autosave'"));
}

TEST(AppOperations, RequestTheGameRefusesFails) {
  LogCapture capture;
  FakeGameServer server;
  server.m_bAccept = false;
  CAppOperation* pHandle = Queue(server, new CAppOperSetGameAttribute(&server, "turns", "many"));
  CAppOperation* pSave = Queue(server, new CAppOperSaveGame(&server, "slot"));
  server.PerformQueuedOperations();
  EXPECT_EQ(pHandle->GetStatus(), CAppOperation::STATUS_FAILED);
  EXPECT_EQ(pSave->GetStatus(), CAppOperation::STATUS_FAILED);
  EXPECT_FALSE(capture.Contains("Saved to 'slot'"));
  EXPECT_EQ(capture.Count("Call pOperation->Perform() failed"), 2u);
  pHandle->Release();
  pSave->Release();
}

TEST(AppOperations, ClientRequestsAndResolution) {
  LogCapture capture;
  FakeWindowedClient client;
  CAppOperation* pAttribute = Queue(client, new CAppOperSetClientAttribute(&client, "volume", "3"));
  CAppOperation* pResolution = Queue(client, new CAppOperSetResolution(&client, CDisplayMode{1280, 720, false, 60}));
  client.PerformQueuedOperations();
  EXPECT_EQ(client.m_vecCalls, (std::vector<std::string>{"client volume=3", "resolution 1280x720"}));
  EXPECT_EQ(pAttribute->GetStatus(), CAppOperation::STATUS_FINISHED);
  EXPECT_EQ(pResolution->GetStatus(), CAppOperation::STATUS_FINISHED);
  pAttribute->Release();
  pResolution->Release();

  client.m_bAccept = false;
  CAppOperation* pRefused = Queue(client, new CAppOperSetResolution(&client, CDisplayMode{1, 1, true, 0}));
  client.PerformQueuedOperations();
  EXPECT_EQ(pRefused->GetStatus(), CAppOperation::STATUS_FAILED);
  EXPECT_TRUE(capture.Contains("Call m_pGameClient->SetResolution(m_objDisplayMode) failed"));
  pRefused->Release();
}

TEST(AppOperations, ResolutionWithoutWindowedClientSucceedsAtOnce) {
  FakeGameServer instance;  // any running instance carries the queue
  CAppOperation* pHandle = Queue(instance, new CAppOperSetResolution(nullptr, CDisplayMode{800, 600, false, 60}));
  instance.PerformQueuedOperations();
  EXPECT_EQ(pHandle->GetStatus(), CAppOperation::STATUS_FINISHED);
  pHandle->Release();
}

TEST(AppOperations, SaveFinishedNoticeGoesOnceCarriedOut) {
  LogCapture capture;
  FakeGameServer server;
  EXPECT_TRUE(server.NotifySaveFinished(12, CAppOperNotifySaveFinished::SAVE_RESULT_SAVED));
  EXPECT_EQ(server.GetQueuedOperationCount(), 1u);
  server.PerformQueuedOperations();  // deleted here; the leak check of the sanitizer build watches it
  EXPECT_EQ(server.m_vecCalls, (std::vector<std::string>{"saved 12 1"}));

  server.SetAppState(CAppInstance::STATE_STOPPING);
  EXPECT_FALSE(server.NotifySaveFinished(13, CAppOperNotifySaveFinished::SAVE_RESULT_FAILED));
  EXPECT_TRUE(capture.Contains("pOperation->CanQueue(this) is false"));
  EXPECT_EQ(server.GetQueuedOperationCount(), 0u);
}
