// Module replication between two engine contexts: the announcements each end sends, how the
// peer's module IDs map to local modules, and the refusals of the module table and its states.
#include "virizorave/io/CReplicator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/io/CReplStateModule.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/notices/CNotice_ReplModule.h"
#include "virizorave/notices/NoticeTypes.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/tests/notices/NoticeTestSupport.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes LE32(int32_t n) {
  const auto u = static_cast<uint32_t>(n);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}
Bytes Str(const std::string& str) {
  Bytes vec = LE32(static_cast<int32_t>(str.size()));
  vec.insert(vec.end(), str.begin(), str.end());
  return vec;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes vec;
  for (const Bytes& part : parts) vec.insert(vec.end(), part.begin(), part.end());
  return vec;
}

// A connection end that keeps the type and body of every notice it sends.
class TReplRecordingConnection : public CTestConnection {
 public:
  bool SendNoticeToRemote(CNotice& rNotice) override {
    CSimpleStream_Memory body;
    EXPECT_TRUE(rNotice.WriteNoticeToStream(this, &body));
    m_vecSent.push_back({rNotice.GetType(), body.GetBytes()});
    return CTestConnection::SendNoticeToRemote(rNotice);
  }
  struct Sent {
    uint32_t uiType;
    Bytes vecBody;
    bool operator==(const Sent&) const = default;
  };
  std::vector<Sent> m_vecSent;
};

// One engine context with the modules the test loads into it.
struct TReplEnd {
  bool Start() { return m_pool.Start(); }
  // The pool's core module, or a module loaded from a description made in memory; the module
  // manager hands out its number.
  CNameSpace* Load(const char* szName, const char* szSignature) {
    CModuleID objModuleID;
    if (std::string(szName) == "ztcore") {
      objModuleID = m_pool.Get()->GetObjectManager()->GetCoreModuleID();
    } else {
      CModuleRef objRef(m_pool.Get()->GetString(szName));
      objModuleID = m_pool.Get()->GetModuleManager()->LoadModule(
          objRef, std::make_shared<CModuleDesc>(objRef, CZTString("/none")));
    }
    EXPECT_TRUE(objModuleID.IsValid()) << szName;
    if (!objModuleID.IsValid()) return nullptr;
    objModuleID.GetNameSpace()->SetVersionInfo(szSignature);
    m_vecModules.push_back(objModuleID);
    return objModuleID.GetNameSpace();
  }
  void Drop(CNameSpace* pNameSpace) {
    std::erase_if(m_vecModules, [pNameSpace](const CModuleID& objID) { return objID.GetNameSpace() == pNameSpace; });
  }
  CReplicatorModules& Modules() { return m_connection.GetReplicator()->Modules(); }
  KeltorPtr<CKVString> Text(const char* sz) { return m_pool.Get()->GetString(sz); }

  PoolFixture m_pool;
  std::vector<CModuleID> m_vecModules;
  TReplRecordingConnection m_connection;
};

class ReplicatorModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(m_client.Start());
    m_server.m_connection.m_pPeer = &m_client.m_connection;
    m_client.m_connection.m_pPeer = &m_server.m_connection;
    // Server: ztcore 0, game 1, ui 2. Client: ztcore 0, game 2 (1 was taken and given back),
    // so that the two ends number the game differently.
    m_server.Load("ztcore", "c1");
    m_pServerGame = m_server.Load("game", "g1");
    m_server.Load("ui", "u1");
    m_pClientCore = m_client.Load("ztcore", "c1");
    CNameSpace* pPad = m_client.Load("pad", "p1");
    m_pClientGame = m_client.Load("game", "g1");
    m_client.Drop(pPad);
    ASSERT_EQ(m_pServerGame->m_nModuleID, 1);
    ASSERT_EQ(m_pClientGame->m_nModuleID, 2);
  }
  void TearDown() override {
    m_client.m_connection.CleanupConnection();
    m_server.m_connection.CleanupConnection();
    m_client.m_vecModules.clear();
    m_server.m_vecModules.clear();
  }
  // Both ends initialised and each end's announcements read by the other.
  void Connect() {
    ASSERT_TRUE(m_client.m_connection.InitConnectionForClient(m_client.m_pool.Get()));
    ASSERT_TRUE(m_server.m_connection.InitConnectionForServer(m_server.m_pool.Get()));
    int nRead = -1;
    ASSERT_TRUE(m_client.m_connection.ReadAllNotices(nRead));
    EXPECT_EQ(nRead, 3);
    ASSERT_TRUE(m_server.m_connection.ReadAllNotices(nRead));
    EXPECT_EQ(nRead, 2);
  }

  TReplEnd m_server;
  TReplEnd m_client;
  CNameSpace* m_pServerGame = nullptr;
  CNameSpace* m_pClientGame = nullptr;
  CNameSpace* m_pClientCore = nullptr;
};

TEST_F(ReplicatorModulesTest, EachEndAnnouncesItsModulesInOrderAndMapsThePeersNumbers) {
  Connect();
  using Sent = TReplRecordingConnection::Sent;
  EXPECT_EQ(m_server.m_connection.m_vecSent,
            (std::vector<Sent>{{keltor::NOTICE_REPL_MODULE_ADDED, Cat({Str("ztcore"), LE32(0), Str("c1")})},
                               {keltor::NOTICE_REPL_MODULE_ADDED, Cat({Str("game"), LE32(1), Str("g1")})},
                               {keltor::NOTICE_REPL_MODULE_ADDED, Cat({Str("ui"), LE32(2), Str("u1")})}}));

  LogCapture capture;
  EXPECT_EQ(m_client.Modules().GetLocalModuleID(1, false).GetNameSpace(), m_pClientGame);
  EXPECT_EQ(m_client.Modules().GetLocalModuleID(0, false).GetNameSpace(), m_pClientCore);
  EXPECT_EQ(m_server.Modules().GetLocalModuleID(2, false).GetNameSpace(), m_pServerGame);
  EXPECT_TRUE(capture.Texts().empty());

  // Withdrawing on clean-up: the peer forgets the numbers, so they map no more.
  m_server.m_connection.CleanupConnection();
  EXPECT_EQ(m_server.m_connection.m_vecSent.back(),
            (Sent{keltor::NOTICE_REPL_MODULE_REMOVED, Str("ui")}));
  int nRead = -1;
  ASSERT_TRUE(m_client.m_connection.ReadAllNotices(nRead));
  EXPECT_EQ(nRead, 3);
  EXPECT_EQ(m_client.Modules().GetRemoteModuleCount(), 0u);
  capture.Clear();
  EXPECT_FALSE(m_client.Modules().GetLocalModuleID(1, false).IsValid());
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"itState != m_mapModuleStateByRemoteID.end() is false"});
}

TEST_F(ReplicatorModulesTest, DifferentSignaturesNeverMap) {
  m_pClientGame->SetVersionInfo("g2");
  Connect();
  LogCapture capture;
  EXPECT_FALSE(m_client.Modules().GetLocalModuleID(1, true).IsValid());
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{
                "pState->DoSignaturesMatch() is false",
                "Module mismatch for game: local => id=2 signature='g2' remote => id=1 signature='g1'"}));
  EXPECT_TRUE(m_client.Modules().GetLocalModuleID(0, false).IsValid()) << "core still maps";
}

TEST_F(ReplicatorModulesTest, AModuleOnlyThePeerHasMapsOnceItIsLoadedHere) {
  Connect();
  LogCapture capture;
  EXPECT_FALSE(m_client.Modules().GetLocalModuleID(2, false).IsValid());
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Not loading 'ui' that a replicated value would like for a "
                                                      "module context, but didn't require to be loaded."});
  capture.Clear();
  EXPECT_FALSE(m_client.Modules().GetLocalModuleID(2, true).IsValid()) << "the replicator does not load modules yet";
  EXPECT_TRUE(capture.Contains("Loading module 'ui' because a replicated value needs that module context and it "
                               "was not already loaded."));
  EXPECT_TRUE(capture.Contains("objModule.IsValid() is false"));

  // Loading announces the module to the pool's replicators; the test gives it its signature only
  // afterwards, so it is announced again.
  CNameSpace* pUI = m_client.Load("ui", "u1");
  ASSERT_NE(pUI, nullptr);
  EXPECT_TRUE(m_client.Modules().HasLocalModule(pUI));
  ASSERT_TRUE(m_client.Modules().RemoveLocalModule(pUI));
  ASSERT_TRUE(m_client.Modules().AddLocalModule(pUI));
  EXPECT_EQ(m_client.Modules().GetLocalModuleID(2, false).GetNameSpace(), pUI);
}

TEST_F(ReplicatorModulesTest, APeerNumberIsRecordedOnceUntilItIsWithdrawn) {
  Connect();
  CReplicatorModules& rModules = m_client.Modules();
  LogCapture capture;
  EXPECT_FALSE(rModules.AddRemoteModule(m_client.Text("other").get(), 1, m_client.Text("o1").get()));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"m_mapModuleStateByRemoteID.find(nModuleID) == "
                                                      "m_mapModuleStateByRemoteID.end() is false"});
  EXPECT_EQ(rModules.GetLocalModuleID(1, false).GetNameSpace(), m_pClientGame) << "the first record stays";

  ASSERT_TRUE(rModules.RemoveRemoteModule(m_client.Text("game").get()));
  EXPECT_TRUE(rModules.AddRemoteModule(m_client.Text("game").get(), 1, m_client.Text("g1").get()));
  EXPECT_EQ(rModules.GetLocalModuleID(1, false).GetNameSpace(), m_pClientGame);

  capture.Clear();
  EXPECT_FALSE(rModules.RemoveRemoteModule(m_client.Text("never").get()));
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"pState is NULL", "Couldn't find replicated module for 'never'"}));
  capture.Clear();
  EXPECT_FALSE(rModules.AddRemoteModule(m_client.Text("x").get(), -1, m_client.Text("s").get()));
  EXPECT_FALSE(rModules.AddRemoteModule(m_client.Text("x").get(), 3, nullptr));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"nModuleID >= 0 is false", "Handed in NULL lvStrSignature"}));
}

TEST_F(ReplicatorModulesTest, LocalModulesAreRecordedOnceAndRemovedOnlyWhenKnown) {
  Connect();
  CReplicatorModules& rModules = m_server.Modules();
  LogCapture capture;
  EXPECT_FALSE(rModules.AddLocalModule(m_pServerGame));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"m_mapModuleStateByLocalID.find(nModuleID) == "
                                                      "m_mapModuleStateByLocalID.end() is false"});
  capture.Clear();
  CNameSpace nsStranger(m_server.m_pool.Get(), 9, "stranger");
  EXPECT_FALSE(rModules.RemoveLocalModule(&nsStranger));
  const std::vector<std::string> vecTexts = capture.Texts();
  ASSERT_EQ(vecTexts.size(), 2u);
  EXPECT_EQ(vecTexts[0], "pState is NULL");
  EXPECT_EQ(vecTexts[1].rfind("0x", 0), 0u);
  EXPECT_NE(vecTexts[1].find(" - Didn't have module 'stranger' to remove."), std::string::npos);

  // A module unloaded and loaded again under another number is matched again.
  ASSERT_TRUE(rModules.RemoveLocalModule(m_pServerGame));
  EXPECT_FALSE(rModules.HasLocalModule(m_pServerGame));
  m_pServerGame->m_nModuleID = 7;
  ASSERT_TRUE(rModules.AddLocalModule(m_pServerGame));
  int nRead = -1;
  ASSERT_TRUE(m_client.m_connection.ReadAllNotices(nRead));
  EXPECT_EQ(nRead, 2);
  EXPECT_FALSE(m_client.Modules().GetLocalModuleID(1, false).IsValid());
  EXPECT_EQ(m_client.Modules().GetLocalModuleID(7, false).GetNameSpace(), m_pClientGame);
  // The module manager gives back the number it handed out.
  ASSERT_TRUE(rModules.RemoveLocalModule(m_pServerGame));
  m_pServerGame->m_nModuleID = 1;
}

TEST_F(ReplicatorModulesTest, ARefusedAnnouncementStillRecordsTheModule) {
  m_server.m_connection.m_pPeer = nullptr;
  LogCapture capture;
  ASSERT_TRUE(m_server.m_connection.InitConnectionForServer(m_server.m_pool.Get()));
  EXPECT_EQ(m_server.Modules().GetLocalModuleCount(), 3u);
  EXPECT_TRUE(m_server.Modules().HasLocalModule(m_pServerGame));
  EXPECT_EQ(capture.Count("Call m_pReplicator->SendNoticeToRemote(objNotice) failed"), 3u);
}

TEST_F(ReplicatorModulesTest, ATableBelongsToOneReplicatorAtATime) {
  Connect();
  CReplicator* pServer = m_server.m_connection.GetReplicator();
  CReplicator* pClient = m_client.m_connection.GetReplicator();
  CReplicatorModules table;
  LogCapture capture;
  EXPECT_FALSE(table.AddLocalModule(m_pServerGame));
  ASSERT_TRUE(table.AttachReplicator(pServer));
  EXPECT_FALSE(table.AttachReplicator(pClient));
  EXPECT_FALSE(table.DetachReplicator(pClient));
  EXPECT_TRUE(table.DetachReplicator(pServer));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"m_pReplicator is NULL", "m_pReplicator == 0 is false",
                                                       "m_pReplicator == pReplicator is false"}));
}

TEST(ReplStateModuleTest, EachSideIsSetOnceUntilClearedAndMatchesOnlyWithTheSameSignature) {
  PoolFixture pool;
  ASSERT_TRUE(pool.Start());
  CKeltorPool* pPool = pool.Get();
  std::unique_ptr<CReplStateModule> upState(CReplStateModule::Create(pPool->GetString("game").get()));
  ASSERT_TRUE(upState);
  KeltorPtr<CKVString> lvSig = pPool->GetString("sig");
  LogCapture capture;
  EXPECT_FALSE(upState->SetLocalInfo(-1, lvSig.get()));
  EXPECT_TRUE(upState->SetLocalInfo(2, lvSig.get()));
  EXPECT_FALSE(upState->SetLocalInfo(3, lvSig.get()));
  EXPECT_EQ(upState->GetLocalModuleID(), 2);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"nModuleID >= 0 is false", "m_nLocalModuleID < 0 is false"}));
  EXPECT_FALSE(upState->DoSignaturesMatch()) << "remote side missing";
  EXPECT_TRUE(upState->SetRemoteInfo(4, pPool->GetString("sig").get()));
  EXPECT_TRUE(upState->DoSignaturesMatch());
  EXPECT_TRUE(upState->ClearRemoteInfo());
  EXPECT_TRUE(upState->SetRemoteInfo(4, pPool->GetString("other").get()));
  EXPECT_FALSE(upState->DoSignaturesMatch());
  EXPECT_STREQ(upState->GetRemoteSignature(), "other");
  EXPECT_TRUE(upState->ClearLocalInfo());
  EXPECT_EQ(upState->GetLocalSignature(), nullptr);
  EXPECT_TRUE(upState->SetLocalInfo(3, lvSig.get()));
  upState.reset();
  lvSig = nullptr;
}

TEST_F(ReplicatorModulesTest, ModuleNoticeReadersNeedTheReplicatorAndWholeBodies) {
  LogCapture capture;
  CSimpleStream_Memory body(Cat({Str("game"), LE32(1), Str("g1")}));
  EXPECT_FALSE(CNotice_ReplModuleAdded::ReadNoticeFromStream(&m_client.m_connection, &body));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"pReplicator is NULL"});

  ASSERT_TRUE(m_client.m_connection.InitConnectionForClient(m_client.m_pool.Get()));
  capture.Clear();
  CSimpleStream_Memory shortBody(Cat({Str("game"), Bytes{1, 0}}));
  EXPECT_FALSE(CNotice_ReplModuleAdded::ReadNoticeFromStream(&m_client.m_connection, &shortBody));
  EXPECT_TRUE(capture.Contains("Call pStream->ReadValue<int>(nModuleID) failed"));
  EXPECT_EQ(m_client.Modules().GetRemoteModuleCount(), 0u);

  capture.Clear();
  CSimpleStream_Memory removed(Str("game"));
  EXPECT_FALSE(CNotice_ReplModuleRemoved::ReadNoticeFromStream(&m_client.m_connection, &removed));
  EXPECT_TRUE(capture.Contains("Call pReplicator->Modules().RemoveRemoteModule(kvStrName.get()) failed"));
}

TEST_F(ReplicatorModulesTest, AConnectionOwnsOneReplicatorOfItsRoleForAsLongAsItIsInitialised) {
  TReplRecordingConnection& rConnection = m_server.m_connection;
  ASSERT_TRUE(rConnection.InitConnectionForServer(m_server.m_pool.Get()));
  CReplicator* pReplicator = rConnection.GetReplicator();
  ASSERT_NE(pReplicator, nullptr);
  EXPECT_EQ(pReplicator->GetPool(), m_server.m_pool.Get());
  EXPECT_EQ(pReplicator->GetConnection(), &rConnection);
  EXPECT_TRUE(pReplicator->Objects().IsForServer());
  EXPECT_EQ(pReplicator->Objects().GetReplicator(), pReplicator);

  LogCapture capture;
  EXPECT_FALSE(rConnection.InitConnectionForServer(m_server.m_pool.Get()));
  EXPECT_EQ(rConnection.GetReplicator(), pReplicator);
  EXPECT_EQ(pReplicator->GetConnectionObject(), nullptr);
  EXPECT_EQ(pReplicator->GetRunnable(), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"!m_spPool is false", "pRunnable is NULL"}));
  KeltorPtr<CKVString> lvObject = m_server.Text("session");
  ASSERT_TRUE(rConnection.SetConnectionObject(lvObject.get()));
  EXPECT_EQ(pReplicator->GetConnectionObject(), lvObject.get());
  ASSERT_TRUE(rConnection.ClearConnectionObject());

  rConnection.CleanupConnection();
  EXPECT_EQ(rConnection.GetReplicator(), nullptr);
  EXPECT_TRUE(m_server.m_pool.Get()->GetReplicators().empty());
  ASSERT_TRUE(m_client.m_connection.InitConnectionForClient(m_client.m_pool.Get()));
  EXPECT_FALSE(m_client.m_connection.GetReplicator()->Objects().IsForServer());
}

TEST_F(ReplicatorModulesTest, AConnectionDestroyedWithoutCleanUpDoesNotCallIntoItsGoneTransport) {
  auto upConnection = std::make_unique<TReplRecordingConnection>();
  upConnection->m_pPeer = &m_client.m_connection;
  ASSERT_TRUE(upConnection->InitConnectionForServer(m_server.m_pool.Get()));
  LogCapture capture;
  upConnection.reset();
  EXPECT_EQ(capture.Count("Handed in NULL m_pConnection"), 3u) << "one per withdrawn module";
  EXPECT_TRUE(m_server.m_pool.Get()->GetReplicators().empty());
}

}  // namespace
}  // namespace zt::test
