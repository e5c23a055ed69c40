// The pool's services for modules and hosts: pool data and replicators, object scripts,
// unresolved queries and script parsing, host callbacks with the quit request and the fail code.
#include <set>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/CKeltorPoolData.h"
#include "virizorave/context/KeltorHostCallbacks.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/io/CReplicatorModules.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "ztcommon/ZTLogSources.h"

class CKeltorPoolTestPeer {
 public:
  // Puts pModuleManager in the pool's place and answers the one it replaced.
  static CModuleManager* SwapModuleManager(CKeltorPool* pPool, CModuleManager* pModuleManager) {
    return std::exchange(pPool->m_pModuleManager, pModuleManager);
  }
};

namespace zt::test {
namespace {

// ---- Host callbacks -------------------------------------------------------------------------

class TQuit : public CCallbackQuit {
 public:
  bool QuitGame(int32_t nExitCode) override {
    vecExitCodes.push_back(nExitCode);
    return bAcceptQuit;
  }
  bool SuspendGame(const int64_t*) override { return true; }
  bool SetFailCode(int32_t nFailCode) override {
    std::lock_guard lock(mutex);
    vecFailCodes.push_back(nFailCode);
    return true;
  }
  std::vector<int32_t> FailCodes() {
    std::lock_guard lock(mutex);
    return vecFailCodes;
  }

  bool bAcceptQuit = true;
  std::vector<int32_t> vecExitCodes;

 private:
  std::mutex mutex;
  std::vector<int32_t> vecFailCodes;
};

class TSave : public CCallbackSave {
 public:
  void* StartOperation_SaveGame(CKVString*, CKVString*, int32_t) override { return nullptr; }
  void* StartOperation_AutoSave(CKVString*, CKVString*, int32_t, int32_t) override { return nullptr; }
  int32_t GetSaveResult(void*) override { return SAVE_RESULT_FAILED; }
  bool FinishOperation(void*) override { return false; }
};

using CKeltorPoolHostTest = PoolTest;

TEST_F(CKeltorPoolHostTest, FirstFailCodeWinsAndTheSameCodeIsHeardAgain) {
  zt::IntrusivePtr<TQuit> spQuit(new TQuit);
  ASSERT_TRUE(m_pPool->SetCallbackQuit(spQuit.get()));
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  LogCapture capture;

  EXPECT_TRUE(m_pPool->SetFailCode(16));
  EXPECT_FALSE(m_pPool->SetFailCode(2));
  EXPECT_TRUE(m_pPool->SetFailCode(16));
  EXPECT_EQ(spQuit->FailCodes(), (std::vector<int32_t>{16, 16}));
  EXPECT_EQ(m_pPool->GetFailCode(), 16);

  const auto vecRecords = capture.Records();
  ASSERT_EQ(vecRecords.size(), 4u);
  EXPECT_EQ(vecRecords[0].strText, "Setting Fail Code 16");
  EXPECT_EQ(vecRecords[0].nLevel, ZT_LOG_INFO);
  EXPECT_EQ(vecRecords[2].strText, "Already set fail code 16.  Not replacing it with 2");
  EXPECT_EQ(vecRecords[2].strSource, "Virizorave");
  EXPECT_EQ(vecRecords[2].nLevel, ZT_LOG_WARN);
  EXPECT_EQ(vecRecords[2].strFunction, "CKeltorPool::SetFailCode");
  EXPECT_EQ(vecRecords[2].strFile, "CKeltorPool");
}

TEST_F(CKeltorPoolHostTest, FailCodeWithoutQuitCallbackIsNotKept) {
  LogCapture capture;
  EXPECT_FALSE(m_pPool->SetFailCode(6));
  EXPECT_TRUE(capture.Contains("m_spCallbackQuit is NULL"));
  EXPECT_EQ(m_pPool->GetFailCode(), 0);

  zt::IntrusivePtr<TQuit> spQuit(new TQuit);
  ASSERT_TRUE(m_pPool->SetCallbackQuit(spQuit.get()));
  EXPECT_TRUE(m_pPool->SetFailCode(10));
  EXPECT_EQ(spQuit->FailCodes(), (std::vector<int32_t>{10}));
}

// Connection threads and the pool's thread may fail at the same moment: one code must win, and
// the host must hear that one only.
TEST_F(CKeltorPoolHostTest, RacingFailCodesLeaveExactlyOneCode) {
  zt::IntrusivePtr<TQuit> spQuit(new TQuit);
  ASSERT_TRUE(m_pPool->SetCallbackQuit(spQuit.get()));
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_FAIL);
  std::atomic<bool> bGo{false};
  std::vector<std::thread> vecThreads;
  for (int32_t nCode = 1; nCode <= 8; ++nCode) {
    vecThreads.emplace_back([&, nCode] {
      while (!bGo.load()) std::this_thread::yield();
      for (int i = 0; i < 50; ++i) m_pPool->SetFailCode(nCode);
    });
  }
  bGo = true;
  for (auto& thread : vecThreads) thread.join();

  const int32_t nWinner = m_pPool->GetFailCode();
  ASSERT_NE(nWinner, 0);
  const auto vecHeard = spQuit->FailCodes();
  EXPECT_EQ(vecHeard.size(), 50u);
  for (int32_t nHeard : vecHeard) EXPECT_EQ(nHeard, nWinner);
}

TEST_F(CKeltorPoolHostTest, QuitWithoutCallbackIsLoggedAndFails) {
  LogCapture capture;
  EXPECT_FALSE(m_pPool->RequestQuit(0));
  EXPECT_FALSE(m_pPool->IsQuitRequested());
  const auto vecRecords = capture.Records();
  ASSERT_EQ(vecRecords.size(), 1u);
  EXPECT_EQ(vecRecords[0].strText,
            "There is no callback through which to quit in the pool!  There is no way out of here!");
  EXPECT_EQ(vecRecords[0].strSource, "Virizorave");
  EXPECT_EQ(vecRecords[0].nLevel, ZT_LOG_ERROR);
}

TEST_F(CKeltorPoolHostTest, QuitReachesTheCallbackAndARefusalLeavesTheFlagClear) {
  zt::IntrusivePtr<TQuit> spQuit(new TQuit);
  spQuit->bAcceptQuit = false;
  ASSERT_TRUE(m_pPool->SetCallbackQuit(spQuit.get()));
  LogCapture capture;
  EXPECT_FALSE(m_pPool->RequestQuit(3));
  EXPECT_FALSE(m_pPool->IsQuitRequested());
  EXPECT_TRUE(capture.Contains("Call m_spCallbackQuit->QuitGame(nExitCode) failed"));

  spQuit->bAcceptQuit = true;
  EXPECT_TRUE(m_pPool->RequestQuit(4));
  EXPECT_TRUE(m_pPool->IsQuitRequested());
  EXPECT_EQ(spQuit->vecExitCodes, (std::vector<int32_t>{3, 4}));
}

TEST_F(CKeltorPoolHostTest, SettersRefuseNullAndReleaseTheReplacedCallback) {
  zt::IntrusivePtr<TSave> spFirst(new TSave);
  zt::IntrusivePtr<TSave> spSecond(new TSave);
  ASSERT_TRUE(m_pPool->SetCallbackSave(spFirst.get()));
  EXPECT_EQ(spFirst->GetRefCount(), 2);

  LogCapture capture;
  EXPECT_FALSE(m_pPool->SetCallbackSave(nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL pCallback"));
  EXPECT_EQ(m_pPool->GetCallbackSave().get(), spFirst.get());

  ASSERT_TRUE(m_pPool->SetCallbackSave(spSecond.get()));
  EXPECT_EQ(spFirst->GetRefCount(), 1);
  EXPECT_EQ(m_pPool->GetCallbackSave().get(), spSecond.get());
  EXPECT_FALSE(m_pPool->SetCallbackQuit(nullptr));
  EXPECT_FALSE(m_pPool->SetProxyInfoProvider(nullptr));
  EXPECT_FALSE(m_pPool->SetCallbackFrameRendered(nullptr));
}

TEST_F(CKeltorPoolHostTest, CallbacksAreReleasedWithThePool) {
  zt::IntrusivePtr<TQuit> spQuit(new TQuit);
  CKeltorPool* pPool = new CKeltorPool();
  pPool->AddRef();
  ASSERT_TRUE(pPool->SetCallbackQuit(spQuit.get()));
  EXPECT_EQ(spQuit->GetRefCount(), 2);
  pPool->Release();
  EXPECT_EQ(spQuit->GetRefCount(), 1);
}

TEST_F(CKeltorPoolHostTest, EditorCountNeverGoesBelowZero) {
  LogCapture capture;
  EXPECT_FALSE(m_pPool->DecEditorCount());
  EXPECT_TRUE(capture.Contains("m_nEditorCount > 0 is false"));
  EXPECT_FALSE(m_pPool->HasEditors());
  EXPECT_TRUE(m_pPool->IncEditorCount());
  EXPECT_TRUE(m_pPool->IncEditorCount());
  EXPECT_TRUE(m_pPool->HasEditors());
  EXPECT_TRUE(m_pPool->DecEditorCount());
  EXPECT_TRUE(m_pPool->DecEditorCount());
  EXPECT_EQ(m_pPool->GetEditorCount(), 0);
  EXPECT_FALSE(m_pPool->HasEditors());
}

// ---- Pool data ------------------------------------------------------------------------------

// Pool data of two kinds, living in the pool's memory, recording what happens to them.
template <int Kind>
class TPoolData : public CKeltorPoolData {
 public:
  static const void* KindToken() {
    static const char s_kind = 0;
    return &s_kind;
  }
  static TPoolData* Make(CKeltorPool* pPool, std::vector<std::string>* pLog, const char* szName) {
    return new (pPool->AllocMemory(sizeof(TPoolData))) TPoolData(pLog, szName);
  }
  const void* GetType() const override { return KindToken(); }
  void Update() override { m_pLog->push_back(std::string("update ") + m_szName); }
  void Destroy(CKeltorPool* pPool) override {
    m_pLog->push_back(std::string("destroy ") + m_szName);
    this->~TPoolData();
    pPool->DeallocMemory(this);
  }

 private:
  TPoolData(std::vector<std::string>* pLog, const char* szName) : m_pLog(pLog), m_szName(szName) {}
  std::vector<std::string>* m_pLog;
  const char* m_szName;
};
using TDataA = TPoolData<0>;
using TDataB = TPoolData<1>;

class TDataListener {
 public:
  bool NotifyPoolDataAdded(CKeltorPool*, CKeltorPoolData* pPoolData) {
    vecSeen.push_back(pPoolData);
    return bAnswer;
  }
  std::vector<CKeltorPoolData*> vecSeen;
  bool bAnswer = true;
};

class CKeltorPoolDataTest : public PoolTest {
 protected:
  std::vector<std::string> m_vecLog;
};

TEST_F(CKeltorPoolDataTest, OneObjectPerKindAndTheFirstStays) {
  TDataA* pFirst = TDataA::Make(m_pPool, &m_vecLog, "a1");
  TDataA* pSecond = TDataA::Make(m_pPool, &m_vecLog, "a2");
  ASSERT_TRUE(m_pPool->AddPoolData(pFirst));
  LogCapture capture;
  EXPECT_FALSE(m_pPool->AddPoolData(pSecond));
  EXPECT_TRUE(capture.Contains("pThisData->GetType() != pPoolData->GetType() is false"));
  EXPECT_EQ(m_pPool->GetPoolData(TDataA::KindToken()), pFirst);
  EXPECT_EQ(m_pPool->GetPoolData(TDataB::KindToken()), nullptr);
  pSecond->Destroy(m_pPool);  // refused, so still the caller's
  m_vecLog.clear();

  ASSERT_TRUE(m_pPool->AddPoolData(TDataB::Make(m_pPool, &m_vecLog, "b")));
  m_pPool->UpdatePoolData();
  EXPECT_EQ(m_vecLog, (std::vector<std::string>{"update a1", "update b"}));
}

TEST_F(CKeltorPoolDataTest, RemovingDestroysOnlyAPresentKind) {
  ASSERT_TRUE(m_pPool->AddPoolData(TDataA::Make(m_pPool, &m_vecLog, "a")));
  EXPECT_TRUE(m_pPool->RemovePoolData(TDataB::KindToken()));
  EXPECT_TRUE(m_vecLog.empty());
  EXPECT_TRUE(m_pPool->RemovePoolData(TDataA::KindToken()));
  EXPECT_EQ(m_vecLog, (std::vector<std::string>{"destroy a"}));
  EXPECT_EQ(m_pPool->GetPoolData(TDataA::KindToken()), nullptr);

  LogCapture capture;
  EXPECT_FALSE(m_pPool->RemovePoolData(nullptr));
  EXPECT_EQ(m_pPool->GetPoolData(nullptr), nullptr);
  EXPECT_FALSE(m_pPool->AddPoolData(nullptr));
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Handed in NULL pType", "Handed in NULL pType", "Handed in NULL pPoolData"}));
}

TEST_F(CKeltorPoolDataTest, CleanupDestroysWhatIsLeftInOrder) {
  ASSERT_TRUE(m_pPool->AddPoolData(TDataB::Make(m_pPool, &m_vecLog, "b")));
  ASSERT_TRUE(m_pPool->AddPoolData(TDataA::Make(m_pPool, &m_vecLog, "a")));
  ASSERT_TRUE(m_pPool->CleanupPool());
  EXPECT_EQ(m_vecLog, (std::vector<std::string>{"destroy b", "destroy a"}));
  EXPECT_EQ(m_pPool->GetPoolData(TDataB::KindToken()), nullptr);
}

TEST_F(CKeltorPoolDataTest, CallbacksAreToldOnceEachAndAFailureStopsNobody) {
  TDataListener failing, listening;
  failing.bAnswer = false;
  zt::IntrusivePtr<CCallbackPoolDataAddedBase> spFailing(new CCallbackPoolDataAdded<TDataListener>(&failing));
  zt::IntrusivePtr<CCallbackPoolDataAddedBase> spListening(new CCallbackPoolDataAdded<TDataListener>(&listening));
  ASSERT_TRUE(m_pPool->RegisterPoolDataAddedCallback(spFailing));
  ASSERT_TRUE(m_pPool->RegisterPoolDataAddedCallback(spListening));

  LogCapture capture;
  EXPECT_TRUE(m_pPool->RegisterPoolDataAddedCallback(spListening));
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].nLevel, ZT_LOG_WARN);
  EXPECT_EQ(capture.Texts()[0].rfind("Tried to register pool data callback 0x", 0), 0u);
  EXPECT_NE(capture.Texts()[0].find(", but it was already registered in pool " +
                                    std::to_string(m_pPool->GetPoolIndex()) + "."),
            std::string::npos);

  capture.Clear();
  TDataA* pData = TDataA::Make(m_pPool, &m_vecLog, "a");
  EXPECT_TRUE(m_pPool->AddPoolData(pData));
  EXPECT_EQ(failing.vecSeen, (std::vector<CKeltorPoolData*>{pData}));
  EXPECT_EQ(listening.vecSeen, (std::vector<CKeltorPoolData*>{pData}));
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Call spCallback->NotifyPoolDataAdded(this, pPoolData) failed"}));

  EXPECT_TRUE(m_pPool->UnregisterPoolDataAddedCallback(spListening));
  EXPECT_EQ(spListening->GetRefCount(), 1);
  capture.Clear();
  EXPECT_FALSE(m_pPool->UnregisterPoolDataAddedCallback(spListening));
  ASSERT_EQ(capture.Texts().size(), 1u);
  EXPECT_EQ(capture.Texts()[0].rfind("Could not unregister callback 0x", 0), 0u);
  EXPECT_NE(capture.Texts()[0].find(" because it was not found in pool " + std::to_string(m_pPool->GetPoolIndex())),
            std::string::npos);
  EXPECT_TRUE(m_pPool->UnregisterPoolDataAddedCallback(spFailing));
}

// ---- Replicators ----------------------------------------------------------------------------

// A module table that only records what the pool tells it, without a replicator to announce to.
class TReplicator : public CReplicatorModules {
 public:
  bool AddLocalModule(CNameSpace* pNameSpace) override {
    ++nAddCalls;
    if (pNameSpace == pRefuse) return false;
    return setModules.insert(pNameSpace).second;
  }
  bool RemoveLocalModule(CNameSpace* pNameSpace) override { return setModules.erase(pNameSpace) != 0; }
  bool HasLocalModule(CNameSpace* pNameSpace) const { return setModules.count(pNameSpace) != 0; }
  std::size_t GetLocalModuleCount() const { return setModules.size(); }
  int nAddCalls = 0;
  CNameSpace* pRefuse = nullptr;
  std::set<CNameSpace*> setModules;
};

class CKeltorPoolReplicatorTest : public PoolTest {
 protected:
  // The pool's core module (ID 0), then "ui" (ID 1) and "game" (ID 2) loaded from descriptions.
  void SetUp() override {
    PoolTest::SetUp();
    m_pNsCore = m_pPool->GetObjectManager()->GetCoreModuleID().GetNameSpace();
    m_objUI = LoadDescribed("ui");
    m_objGame = LoadDescribed("game");
    m_pNsUI = m_objUI.GetNameSpace();
    m_pNsGame = m_objGame.GetNameSpace();
    ASSERT_EQ(m_objUI.GetModuleIndex(), 1);
    ASSERT_EQ(m_objGame.GetModuleIndex(), 2);
  }
  void TearDown() override {
    if (m_pPoolsManager) CKeltorPoolTestPeer::SwapModuleManager(m_pPool, m_pPoolsManager);
    m_objUI.Clear();
    m_objGame.Clear();
    PoolTest::TearDown();
  }
  CModuleID LoadDescribed(const char* szName) {
    CModuleRef objRef(m_pPool->GetString(szName));
    return m_pPool->GetModuleManager()->LoadModule(objRef, std::make_shared<CModuleDesc>(objRef, CZTString("/none")));
  }

  CModuleManager* m_pPoolsManager = nullptr;
  CModuleID m_objUI;
  CModuleID m_objGame;
  CNameSpace* m_pNsCore = nullptr;
  CNameSpace* m_pNsGame = nullptr;
  CNameSpace* m_pNsUI = nullptr;
};

TEST_F(CKeltorPoolReplicatorTest, AReplicatorLearnsEveryLoadedModuleOnce) {
  TReplicator replicator;
  ASSERT_TRUE(m_pPool->AddReplicator(&replicator));
  EXPECT_EQ(replicator.GetLocalModuleCount(), 3u);
  LogCapture capture;
  EXPECT_FALSE(m_pPool->AddReplicator(&replicator));
  EXPECT_TRUE(capture.Contains("m_setReplicators.find(pReplicator) == m_setReplicators.end() is false"));
  EXPECT_EQ(replicator.nAddCalls, 3);

  ASSERT_TRUE(m_pPool->RemoveReplicator(&replicator));
  EXPECT_EQ(replicator.GetLocalModuleCount(), 0u);
  capture.Clear();
  EXPECT_FALSE(m_pPool->RemoveReplicator(&replicator));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"itReplicator != m_setReplicators.end() is false"}));
}

TEST_F(CKeltorPoolReplicatorTest, AddingStopsAtAFailingModuleButRemovingGoesThroughAll) {
  TReplicator refusing;
  refusing.pRefuse = m_pNsUI;  // module ID 1: after core, before game
  LogCapture capture;
  EXPECT_FALSE(m_pPool->AddReplicator(&refusing));
  EXPECT_EQ(refusing.nAddCalls, 2);
  EXPECT_TRUE(refusing.HasLocalModule(m_pNsCore));
  EXPECT_FALSE(refusing.HasLocalModule(m_pNsGame));
  EXPECT_TRUE(capture.Contains("Call rReplicatorModules.AddLocalModule(pNameSpace) failed"));
  EXPECT_FALSE(m_pPool->RemoveReplicator(&refusing));  // never entered

  TReplicator partial;
  ASSERT_TRUE(m_pPool->AddReplicator(&partial));
  ASSERT_TRUE(partial.RemoveLocalModule(m_pNsUI));
  capture.Clear();
  EXPECT_TRUE(m_pPool->RemoveReplicator(&partial));
  EXPECT_EQ(partial.GetLocalModuleCount(), 0u);
  EXPECT_TRUE(capture.Contains("Call rReplicatorModules.RemoveLocalModule(pNameSpace) failed"));
}

TEST_F(CKeltorPoolReplicatorTest, WithoutModuleManagerNothingIsEntered) {
  m_pPoolsManager = CKeltorPoolTestPeer::SwapModuleManager(m_pPool, nullptr);
  TReplicator replicator;
  LogCapture capture;
  EXPECT_FALSE(m_pPool->AddReplicator(&replicator));
  EXPECT_FALSE(m_pPool->AddReplicator(nullptr));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"m_pModuleManager is NULL", "Handed in NULL pReplicator"}));
}

// ---- Object scripts, unresolved queries, script parsing -------------------------------------

// A script type whose parser accepts a non-zero test integer as its own source.
class TScript : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TScript> s_typeData("testScript", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
    return CKVType::Create(pPool, pTypeData);
  }
  static KeltorPtr<CKVString> GetScriptTypeImpl(CKeltorPool* pPool) { return pPool->GetString("testScript"); }
  static KeltorPtr<CKeltorValue> ParseScriptImpl(const CParseContext&, CKeltorValue* lvSource) {
    TInt* lvInt = KeltorCast<TInt>(lvSource);
    return KeltorPtr<CKeltorValue>(lvInt && lvInt->m_n ? lvSource : nullptr);
  }
  const CParseContext& GetScriptParseContextImpl() { return KeltorDefaultParseContext(); }
  KeltorPtr<CKeltorValue> GetScriptSourceListImpl() { return nullptr; }
  KeltorPtr<CKeltorValue> IterScriptPropNamesImpl() { return nullptr; }
  KeltorPtr<CKeltorValue> IterScriptPropertiesImpl() { return nullptr; }
};

class CKeltorPoolScriptTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    m_spQuit = new TQuit;
    ASSERT_TRUE(m_pPool->SetCallbackQuit(m_spQuit.get()));
    m_lvScriptType = CKVType::Create(m_pPool, TScript::GetStaticTypeData());
    m_lvScriptType->AddInterface<CKeltorScriptImpl<TScript>>();
    ASSERT_TRUE(m_pPool->RegisterScriptType(m_pPool->GetString("testScript").get(), m_lvScriptType.get()));
    m_lvPlainType = CKVType::Create(m_pPool, TPlain::GetStaticTypeData());
    ASSERT_TRUE(m_pPool->RegisterScriptType(m_pPool->GetString("plain").get(), m_lvPlainType.get()));
  }
  void TearDown() override {
    m_pPool->UnregisterScriptType(m_pPool->GetString("testScript").get(), m_lvScriptType.get());
    m_pPool->UnregisterScriptType(m_pPool->GetString("plain").get(), m_lvPlainType.get());
    m_lvScriptType = nullptr;
    m_lvPlainType = nullptr;
    PoolTest::TearDown();
  }

  zt::IntrusivePtr<TQuit> m_spQuit;
  KeltorPtr<CKVType> m_lvScriptType;
  KeltorPtr<CKVType> m_lvPlainType;
};

TEST_F(CKeltorPoolScriptTest, ObjectScriptsAreKeptPerObjectInOrder) {
  KeltorPtr<TInt> lvObject = TInt::Make(m_pPool, 1);
  KeltorPtr<TInt> lvOther = TInt::Make(m_pPool, 2);
  KeltorPtr<TInt> lvScript = TInt::Make(m_pPool, 3);
  EXPECT_EQ(m_pPool->GetObjectScripts(lvObject.get()), nullptr);

  ASSERT_TRUE(m_pPool->AddObjectScript(lvObject.get(), lvScript.get()));
  ASSERT_TRUE(m_pPool->AddObjectScript(lvObject.get(), lvScript.get()));
  const CKeltorPool::ObjectScripts* pScripts = m_pPool->GetObjectScripts(lvObject.get());
  ASSERT_NE(pScripts, nullptr);
  ASSERT_EQ(pScripts->size(), 2u);
  EXPECT_EQ((*pScripts)[1].get(), lvScript.get());
  EXPECT_EQ(m_pPool->GetObjectScripts(lvOther.get()), nullptr);

  ASSERT_TRUE(m_pPool->RemoveObjectScripts(lvObject.get()));
  EXPECT_EQ(m_pPool->GetObjectScripts(lvObject.get()), nullptr);
  EXPECT_TRUE(m_pPool->RemoveObjectScripts(lvOther.get()));

  // Left for the clean-up, which must release it (the fixture checks the pool ends clean).
  ASSERT_TRUE(m_pPool->AddObjectScript(lvOther.get(), TInt::Make(m_pPool, 4).get()));
  LogCapture capture;
  EXPECT_FALSE(m_pPool->AddObjectScript(nullptr, lvScript.get()));
  EXPECT_FALSE(m_pPool->AddObjectScript(lvObject.get(), nullptr));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL lvObject", "Handed in NULL lvScript"}));
}

TEST_F(CKeltorPoolScriptTest, UnresolvedQueriesKeepTheFirstMessageAndAreLoggedVerbatimOnce) {
  int nFirst = 0, nSecond = 0;
  auto* pFirst = reinterpret_cast<CKVQueryExprInst*>(&nFirst);
  auto* pSecond = reinterpret_cast<CKVQueryExprInst*>(&nSecond);
  ASSERT_TRUE(m_pPool->AddUnresolvedQuery(pFirst, m_pPool->GetString("'x%d' is not a valid property").get()));
  ASSERT_TRUE(m_pPool->AddUnresolvedQuery(pFirst, m_pPool->GetString("later").get()));
  ASSERT_TRUE(m_pPool->AddUnresolvedQuery(pSecond, m_pPool->GetString("resolved later").get()));
  ASSERT_TRUE(m_pPool->RemoveUnresolvedQuery(pSecond));

  LogCapture capture;
  EXPECT_TRUE(m_pPool->HandleUnresolvedQueries());
  const auto vecRecords = capture.Records();
  ASSERT_EQ(vecRecords.size(), 1u);
  EXPECT_EQ(vecRecords[0].strText, "'x%d' is not a valid property");
  EXPECT_EQ(vecRecords[0].strFunction, "CKeltorPool::HandleUnresolvedQueries");
  EXPECT_EQ(vecRecords[0].strSource, "Virizorave");
  EXPECT_EQ(m_pPool->GetNumUnresolvedQueries(), 0u);
  capture.Clear();
  EXPECT_TRUE(m_pPool->HandleUnresolvedQueries());
  EXPECT_TRUE(capture.Texts().empty());
}

TEST_F(CKeltorPoolScriptTest, UnparsableScriptsYieldNothingAndFailCodeEleven) {
  KeltorPtr<TInt> lvZero = TInt::Make(m_pPool, 0);
  KeltorPtr<TInt> lvSource = TInt::Make(m_pPool, 5);
  struct Case {
    const char* szTypeName;  // null: no name
    CKeltorValue* lvSources;
    std::string strMessagePrefix;
  } arrCases[] = {
      {"noSuchType", lvSource.get(), "Invalid script type [String 'noSuchType']"},
      {nullptr, lvSource.get(), "Handed in NULL lvTypeName"},
      {"testScript", nullptr, "Handed in NULL lvSourceList"},
      {"plain", lvSource.get(), "Script interface is not implemented by type [Type "},
      {"testScript", lvZero.get(), "Failed to parse script of type [String 'testScript']"},
  };
  const CParseContext context(m_pPool);
  for (const Case& c : arrCases) {
    SCOPED_TRACE(c.strMessagePrefix);
    LogCapture capture;
    KeltorPtr<CKVString> lvName = c.szTypeName ? m_pPool->GetString(c.szTypeName) : nullptr;
    EXPECT_EQ(m_pPool->ParseScript(lvName.get(), context, c.lvSources), nullptr);
    ASSERT_FALSE(capture.Texts().empty());
    EXPECT_EQ(capture.Texts()[0].rfind(c.strMessagePrefix, 0), 0u) << capture.Texts()[0];
  }
  EXPECT_EQ(m_pPool->GetFailCode(), 11);
  EXPECT_EQ(m_spQuit->FailCodes(), std::vector<int32_t>(std::size(arrCases), 11));
}

TEST_F(CKeltorPoolScriptTest, AParsedScriptSetsNoFailCode) {
  KeltorPtr<TInt> lvSource = TInt::Make(m_pPool, 5);
  EXPECT_EQ(m_pPool->ParseScript(m_pPool->GetString("testScript").get(), CParseContext(m_pPool), lvSource.get()),
            lvSource);
  EXPECT_EQ(m_pPool->GetFailCode(), 0);
}

TEST_F(CKeltorPoolScriptTest, QueryProfilerIsNotAvailable) {
  LogCapture capture;
  EXPECT_FALSE(m_pPool->CreateQueryProfiler());
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Query profiler not available for this configuration (debug only)"}));
  EXPECT_TRUE(m_pPool->DestroyQueryProfiler());
}

}  // namespace
}  // namespace zt::test
