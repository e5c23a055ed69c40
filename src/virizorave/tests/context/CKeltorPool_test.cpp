#include "virizorave/context/CKeltorPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CModuleRepositoryList.h"
#include "ztcommon/IntrusivePtr.h"

namespace zt::test {
namespace {

bool HasText(const LogCapture& capture, const std::string& strSource, const std::string& strText) {
  for (const auto& record : capture.Records())
    if (record.strSource == strSource && record.strText == strText) return true;
  return false;
}

TEST(CKeltorPoolTableTest, HandsOutFreeSlotsLowestFirst) {
  auto* pFirst = new CKeltorPool();
  auto* pSecond = new CKeltorPool();
  EXPECT_EQ(pFirst->GetPoolIndex(), 0);
  EXPECT_EQ(pSecond->GetPoolIndex(), 1);
  EXPECT_EQ(CKeltorPool::GetPool(1), pSecond);
  pFirst->AddRef();
  pFirst->Release();
  auto* pThird = new CKeltorPool();
  EXPECT_EQ(pThird->GetPoolIndex(), 0);
  delete pThird;
  delete pSecond;
}

TEST(CKeltorPoolTableTest, RefusesMorePoolsThanValueHeadersCanName) {
  LogCapture capture;
  std::vector<CKeltorPool*> vecPools;
  for (int i = 0; i < CKeltorPool::MAX_LIVE_POOLS; ++i) vecPools.push_back(new CKeltorPool());
  EXPECT_EQ(vecPools.back()->GetPoolIndex(), 14);
  EXPECT_FALSE(capture.Contains("Allocated more than 15 pools."));

  auto* pExtra = new CKeltorPool();
  EXPECT_EQ(pExtra->GetPoolIndex(), -1);
  EXPECT_TRUE(HasText(capture, "Virizorave", "Allocated more than 15 pools."));
  EXPECT_EQ(CKeltorPool::GetPool(15), nullptr);

  // Its values are marked as having no pool rather than naming someone else's.
  {
    EnsureInterfaceKinds();
    KeltorPtr<CKVType> lvType = pExtra->CreateValue<CKVType>();
    ASSERT_TRUE(lvType);
    EXPECT_EQ(lvType->DataGetPoolIndex(), -1);
    // Freeing it cannot find the pool: the block is lost, nothing crashes.
  }
  capture.Clear();
  delete pExtra;
  EXPECT_TRUE(HasText(capture, "Verification", "pPool->m_nPoolIndex >= 0 is false"));
  for (CKeltorPool* pPool : vecPools) delete pPool;
}

TEST(CKeltorPoolTableTest, GetPoolChecksTheIndexRange) {
  LogCapture capture;
  EXPECT_EQ(CKeltorPool::GetPool(-1), nullptr);
  EXPECT_EQ(CKeltorPool::GetPool(16), nullptr);
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"nIndex >= 0 is false", "nIndex < MAX_POOLS is false"}));
  capture.Clear();
  EXPECT_EQ(CKeltorPool::GetPool(9), nullptr);
  EXPECT_TRUE(capture.Texts().empty());
}

TEST(CKeltorPoolTableTest, ReleaseBelowOneIsRefused) {
  LogCapture capture;
  auto* pPool = new CKeltorPool();
  EXPECT_EQ(pPool->Release(), -1);
  EXPECT_TRUE(capture.Contains("m_nRefCount > 0 is false"));
  EXPECT_EQ(CKeltorPool::GetPool(pPool->GetPoolIndex()), pPool);
  EXPECT_EQ(pPool->AddRef(), 1);
  EXPECT_EQ(pPool->AddRef(), 2);
  EXPECT_EQ(pPool->Release(), 1);
  EXPECT_EQ(pPool->Release(), 0);  // destroys it
}

TEST(CKeltorPoolLifeTest, CleanupNeedsAnInitializedPool) {
  EnsureInterfaceKinds();
  LogCapture capture;
  auto* pPool = new CKeltorPool();
  pPool->AddRef();
  EXPECT_FALSE(pPool->CleanupPool());
  EXPECT_TRUE(capture.Contains("m_bIsInitialized is false"));
  ASSERT_TRUE(InitPoolForTest(pPool));
  EXPECT_FALSE(InitPoolForTest(pPool));
  EXPECT_TRUE(pPool->CleanupPool());
  EXPECT_FALSE(pPool->CleanupPool());
  pPool->Release();
}

TEST(CKeltorPoolLifeTest, DestroyingAnInitializedPoolCleansItUpFirst) {
  EnsureInterfaceKinds();
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  LogCapture capture;
  auto* pPool = new CKeltorPool();
  const int32_t nIndex = pPool->GetPoolIndex();
  pPool->AddRef();
  ASSERT_TRUE(InitPoolForTest(pPool));
  pPool->Release();
  EXPECT_TRUE(HasText(capture, "Virizorave", std::to_string(nIndex) + " => Pool is fully clean! Yay!!!"));
}

TEST(CKeltorPoolTableTest, ACountedPointerKeepsThePoolAndTheLastOneDestroysIt) {
  zt::IntrusivePtr<CKeltorPool> spPool(new CKeltorPool());
  const int32_t nIndex = spPool->GetPoolIndex();
  EXPECT_EQ(spPool->GetRefCount(), 1);
  {
    zt::IntrusivePtr<CKeltorPool> spOther = spPool;
    EXPECT_EQ(spPool->GetRefCount(), 2);
  }
  EXPECT_EQ(spPool->GetRefCount(), 1);
  spPool.reset();
  EXPECT_EQ(CKeltorPool::GetPool(nIndex), nullptr);
}

TEST(CKeltorPoolLifeTest, AMissingRepositoryListIsRefusedFirstAndChangesNothing) {
  EnsureInterfaceKinds();
  LogCapture capture;
  auto* pPool = new CKeltorPool();
  pPool->AddRef();
  const CZTString strNone;
  EXPECT_FALSE(pPool->InitPool(strNone, strNone, strNone, strNone, nullptr));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL spModuleLoadRepositories"}));
  EXPECT_FALSE(pPool->IsInitialized());
  EXPECT_EQ(pPool->GetNull(), nullptr);
  EXPECT_EQ(pPool->GetModuleManager(), nullptr);

  ASSERT_TRUE(InitPoolForTest(pPool));
  CKeltorValue* lvNull = pPool->GetNull();
  capture.Clear();
  // Tested before the pool's state: an initialised pool reports the missing list, not itself.
  EXPECT_FALSE(pPool->InitPool(strNone, strNone, strNone, strNone, nullptr));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Handed in NULL spModuleLoadRepositories"}));
  EXPECT_EQ(capture.Records()[0].strFunction, "CKeltorPool::InitPool");
  EXPECT_TRUE(pPool->IsInitialized());
  EXPECT_EQ(pPool->GetNull(), lvNull);
  EXPECT_TRUE(pPool->CleanupPool());
  pPool->Release();
}

TEST(CKeltorPoolLifeTest, TheModuleManagerLivesFromInitToCleanup) {
  EnsureInterfaceKinds();
  auto* pPool = new CKeltorPool();
  pPool->AddRef();
  ASSERT_TRUE(InitPoolForTest(pPool));
  EXPECT_NE(pPool->GetModuleManager(), nullptr);
  EXPECT_EQ(pPool->GetModuleManager()->GetPool(), pPool);
  ASSERT_TRUE(pPool->CleanupPool());
  EXPECT_EQ(pPool->GetModuleManager(), nullptr);
  pPool->Release();
}

TEST(CKeltorPoolLifeTest, LoadingFinishedAndStoppingWithoutARunnableAlwaysSucceed) {
  EnsureInterfaceKinds();
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  auto* pPool = new CKeltorPool();
  pPool->AddRef();
  {
    // Neither initialised nor running: nothing to stop, and no module manager to ask.
    LogCapture capture;
    EXPECT_TRUE(pPool->StopRunnable());
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_TRUE(pPool->OnModuleLoadingFinished());
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"m_pModuleManager is NULL"}));
  }
  ASSERT_TRUE(InitPoolForTest(pPool));
  {
    LogCapture capture;
    EXPECT_TRUE(pPool->OnModuleLoadingFinished());
    EXPECT_TRUE(capture.Texts().empty());
    ASSERT_TRUE(pPool->IncEditorCount());
    EXPECT_TRUE(pPool->OnModuleLoadingFinished());
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].strSource, "Virizorave");
    EXPECT_EQ(capture.Records()[0].nLevel, ZT_LOG_INFO);
    EXPECT_EQ(capture.Records()[0].strText, "NOT clearing object descriptions because there are editors.");
    EXPECT_EQ(capture.Records()[0].strFunction, "CKeltorPool::OnModuleLoadingFinished");
    ASSERT_TRUE(pPool->DecEditorCount());
    EXPECT_TRUE(pPool->StopRunnable());
  }
  EXPECT_TRUE(pPool->CleanupPool());
  pPool->Release();
}

class CKeltorPoolMemoryTest : public PoolTest {};

TEST_F(CKeltorPoolMemoryTest, ThousandsOfValuesBalanceAfterCleanup) {
  {
    std::vector<KeltorPtr<CKeltorValue>> vecValues;
    for (int i = 0; i < 5000; ++i) {
      vecValues.push_back(TInt::Make(m_pPool, i));
      vecValues.push_back(TStr::Make(m_pPool, "s" + std::to_string(i % 700)));
    }
    const CKeltorPool::Counters counters = m_pPool->GetCounters();
    EXPECT_GE(counters.nNumValuesCreated - counters.nNumValuesDestroyed, 10000);
  }
  ASSERT_TRUE(m_pPool->CleanupPool());
  const CKeltorPool::Counters counters = m_pPool->GetCounters();
  EXPECT_EQ(counters.nNumAllocs, counters.nNumDeallocs);
  EXPECT_EQ(counters.nNumValuesCreated, counters.nNumValuesDestroyed);
}

TEST_F(CKeltorPoolMemoryTest, AValueHeldAtCleanupIsReported) {
  m_bExpectClean = false;
  KeltorPtr<TInt> lvLingerer = TInt::Make(m_pPool, 7);
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_INFO);
  LogCapture capture;
  const std::string strIndex = std::to_string(m_pPool->GetPoolIndex());
  ASSERT_TRUE(m_pPool->CleanupPool());
  const auto vecTexts = capture.Texts();
  EXPECT_TRUE(capture.Contains(strIndex + " => Pool is not empty!!!"));
  EXPECT_FALSE(capture.Contains(strIndex + " => Pool is fully clean! Yay!!!"));
  EXPECT_TRUE(capture.Contains("Allocs (Created/Destroyed):"));
  const CKeltorPool::Counters counters = m_pPool->GetCounters();
  char szLine[128];
  std::snprintf(szLine, sizeof(szLine), "  Values             %9d - %-9d = %d", counters.nNumValuesCreated,
                counters.nNumValuesDestroyed, 1);
  EXPECT_TRUE(capture.Contains(szLine)) << szLine;
  lvLingerer = nullptr;  // the pool is still alive; its memory goes back now
  EXPECT_EQ(m_pPool->GetCounters().nNumAllocs, m_pPool->GetCounters().nNumDeallocs);
}

TEST_F(CKeltorPoolMemoryTest, PointerArraysCountTheirReferences) {
  // The pool's own arrays (the interned integers) are counted too.
  const CKeltorPool::Counters before = m_pPool->GetCounters();
  CKeltorValue** arrNull = m_pPool->AllocPointerArray<2048>(nullptr);
  ASSERT_NE(arrNull, nullptr);
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(arrNull[i], nullptr);
  EXPECT_TRUE(CKeltorPool::IsPointerArrayEnd(arrNull[2048]));
  EXPECT_TRUE(m_pPool->FreePointerArray(arrNull));
  EXPECT_TRUE(m_pPool->FreePointerArray(nullptr));

  KeltorPtr<TInt> lvInt = TInt::Make(m_pPool, 3);
  CKeltorValue** arrInts = m_pPool->AllocPointerArray(4, lvInt.get());
  EXPECT_EQ(lvInt->DataGetRefCount(), 5);
  EXPECT_TRUE(m_pPool->FreePointerArray(arrInts));
  EXPECT_EQ(lvInt->DataGetRefCount(), 1);
  const CKeltorPool::Counters counters = m_pPool->GetCounters();
  EXPECT_EQ(counters.nNumPointerArraysCreated - before.nNumPointerArraysCreated, 2);
  EXPECT_EQ(counters.nNumPointerArraysDestroyed - before.nNumPointerArraysDestroyed, 2);

  LogCapture capture;
  EXPECT_EQ(m_pPool->AllocPointerArray(0, nullptr), nullptr);
  EXPECT_TRUE(capture.Contains("Handed in invalid pointer array size 0"));
}

TEST_F(CKeltorPoolMemoryTest, DebugInfoEndsWithTheMemoryPoolsTable) {
  ScopedLogLevel levelPool(g_LogSrc_Virizorave, ZT_LOG_INFO);
  ScopedLogLevel levelMemory(GetZTCommonLogSource(), ZT_LOG_INFO);
  LogCapture capture;
  m_pPool->OutputDebugInfo();
  const std::vector<LogRecord> vecRecords = capture.Records();
  std::size_t nTotal = vecRecords.size();
  for (std::size_t i = 0; i < vecRecords.size(); ++i)
    if (vecRecords[i].strText.rfind("  Total ", 0) == 0 && vecRecords[i].strSource == "Virizorave") nTotal = i;
  ASSERT_LT(nTotal, vecRecords.size()) << "the counter lines come first";
  bool bTable = false;
  for (std::size_t i = nTotal + 1; i < vecRecords.size(); ++i)
    bTable = bTable || (vecRecords[i].strSource == GetZTCommonLogSource().GetName() &&
                        vecRecords[i].strText.find("Alloc Size") != std::string::npos);
  EXPECT_TRUE(bTable) << "the memory pool's size-class table follows";
}

TEST_F(CKeltorPoolMemoryTest, RefusedArgumentsAreNamedAsTheEngineContextNamesThem) {
  struct Case {
    const char* szWhat;
    std::function<bool(CKeltorPool*)> fnCall;
    const char* szText;
  };
  const Case arrCases[] = {
      {"builtin name", [](CKeltorPool* p) { return p->AddBuiltin(nullptr, p->GetNull()); },
       "Handed in NULL lvPropName"},
      {"universal name", [](CKeltorPool* p) { return p->AddUniversal(nullptr, p->GetNull()); },
       "Handed in NULL lvPropName"},
      {"builtin type ID", [](CKeltorPool* p) { return p->GetBuiltinType(-1) != nullptr; },
       "m_objBuiltinTypes.IsValid(nBuiltinTypeID) is false"},
      {"free builtin type ID", [](CKeltorPool* p) { return p->GetBuiltinType(100000) != nullptr; },
       "m_objBuiltinTypes.IsValid(nBuiltinTypeID) is false"},
  };
  for (const Case& rCase : arrCases) {
    SCOPED_TRACE(rCase.szWhat);
    LogCapture capture;
    EXPECT_FALSE(rCase.fnCall(m_pPool));
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{rCase.szText}));
  }
}

// A value with a debug text of a chosen length, or one printing the values it holds.
class TText : public TPlain {
 public:
  CZTString ToDebugString() const override {
    if (m_bStale) throw std::runtime_error("stale");
    if (!m_vecInner.empty()) {
      CZTString str = "(";
      for (const auto& lv : m_vecInner) {
        const char* sz = lv->ToSafeDebugCStr();
        str += sz ? sz : "";
      }
      return str + ")";
    }
    return CZTString(static_cast<std::size_t>(m_nLength), 'x');
  }
  void DestroyValue() override { m_vecInner.clear(); }
  int m_nLength = 0;
  bool m_bStale = false;
  std::vector<KeltorPtr<CKeltorValue>> m_vecInner;
};

KeltorPtr<TText> MakeText(CKeltorPool* pPool, int nLength) {
  KeltorPtr<TText> lv = pPool->CreateValue<TText>();
  lv->m_nLength = nLength;
  return lv;
}

TEST_F(CKeltorPoolMemoryTest, DebugTextLongerThanTheRingIsCutAtItsStart) {
  KeltorPtr<TText> lvShort = MakeText(m_pPool, 10);
  KeltorPtr<TText> lvLong = MakeText(m_pPool, 3000);
  m_pPool->ToDebugCStr(lvShort.get());
  const char* szLong = m_pPool->ToDebugCStr(lvLong.get());
  EXPECT_EQ(szLong, m_pPool->GetDebugCStrRing());
  EXPECT_EQ(std::strlen(szLong), 2047u);
  EXPECT_EQ(m_pPool->GetNextDebugCStrStart(), 2047);
  // A piece that does not fit in the one byte left starts over at offset 0.
  EXPECT_EQ(m_pPool->ToDebugCStr(lvShort.get()), m_pPool->GetDebugCStrRing());
}

TEST_F(CKeltorPoolMemoryTest, DebugTextsFillTheRingInTurn) {
  KeltorPtr<TText> lvText = MakeText(m_pPool, 999);
  const char* szFirst = m_pPool->ToDebugCStr(lvText.get());
  const char* szSecond = m_pPool->ToDebugCStr(lvText.get());
  const char* szThird = m_pPool->ToDebugCStr(lvText.get());
  const char* szRing = m_pPool->GetDebugCStrRing();
  EXPECT_EQ(szSecond - szFirst, 1000);
  EXPECT_EQ(szThird, szRing);
  EXPECT_EQ(std::strlen(szSecond), 999u);
}

TEST_F(CKeltorPoolMemoryTest, NestedDebugTextsStopAtCyclesAndDepth) {
  KeltorPtr<TText> lvSelf = MakeText(m_pPool, 0);
  lvSelf->m_vecInner.push_back(lvSelf);
  EXPECT_STREQ(lvSelf->ToSafeDebugCStr(), "(...)");
  lvSelf->m_vecInner.clear();  // break the cycle

  KeltorPtr<TText> lvLeaf = MakeText(m_pPool, 3);
  KeltorPtr<TText> lvMiddle = MakeText(m_pPool, 0);
  KeltorPtr<TText> lvOuter = MakeText(m_pPool, 0);
  lvMiddle->m_vecInner.push_back(lvLeaf);
  lvOuter->m_vecInner.push_back(lvMiddle);
  EXPECT_STREQ(lvMiddle->ToSafeDebugCStr(), "(xxx)");
  EXPECT_STREQ(lvOuter->ToSafeDebugCStr(), "((!maxdepth!))");
}

TEST_F(CKeltorPoolMemoryTest, AThrowingDebugTextIsReplaced) {
  KeltorPtr<TText> lvStale = MakeText(m_pPool, 1);
  lvStale->m_bStale = true;
  const std::string strText = lvStale->ToSafeDebugCStr();
  EXPECT_EQ(strText.rfind("CKeltorValue* 0x", 0), 0u) << strText;
  EXPECT_NE(strText.find(" ToDebugString error. Possibly stale."), std::string::npos);
}

}  // namespace
}  // namespace zt::test
