#include "ztcommon/CRefObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "testsupport/LogCapture.h"
#include "ztcommon/ZTLogSources.h"

using zt::IntrusivePtr;
using zt::test::LogCapture;

namespace {
std::atomic<int> g_nLive{0};

class CCounted : public CRefObject {
 public:
  CCounted() { ++g_nLive; }
  CCounted(const CCounted& other) : CRefObject(other) { ++g_nLive; }
  CCounted& operator=(const CCounted&) = default;
  ~CCounted() override { --g_nLive; }
};

class CWeakable : public CRefObject, public CRefObjectEnableWPtr {
 public:
  CWeakable() { ++g_nLive; }
  ~CWeakable() override {
    m_bAlive.store(false);
    --g_nLive;
  }
  bool IsAlive() const { return m_bAlive.load(); }

 private:
  std::atomic<bool> m_bAlive{true};
};

// Every test starts and must end with no counted object alive.
class RefObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { g_nLive = 0; }
  void TearDown() override { EXPECT_EQ(g_nLive.load(), 0) << "counted objects leaked"; }
};
}  // namespace

using CountedObjects = RefObjectTest;

TEST_F(CountedObjects, LastHolderDeletesTheObject) {
  auto* pObject = new CCounted;
  EXPECT_EQ(pObject->GetRefCount(), 0);
  {
    IntrusivePtr<CCounted> sp(pObject);
    EXPECT_EQ(pObject->GetRefCount(), 1);
    IntrusivePtr<CRefObject> spBase = sp;
    EXPECT_EQ(pObject->GetRefCount(), 2);
    IntrusivePtr<CCounted> spMoved = std::move(sp);
    EXPECT_FALSE(sp);
    EXPECT_EQ(pObject->GetRefCount(), 2);
    spBase.reset();
    EXPECT_EQ(pObject->GetRefCount(), 1);
    EXPECT_EQ(g_nLive.load(), 1);
  }
  EXPECT_EQ(g_nLive.load(), 0);
}

TEST_F(CountedObjects, AddRefAndReleaseReturnTheNewCount) {
  auto* pObject = new CCounted;
  EXPECT_EQ(pObject->AddRef(), 1);
  EXPECT_EQ(pObject->AddRef(), 2);
  EXPECT_EQ(pObject->Release(), 1);
  EXPECT_EQ(pObject->Release(), 0);
  EXPECT_EQ(g_nLive.load(), 0);
}

TEST_F(CountedObjects, CountReadsDeletedMarkWhileBeingDeleted) {
  struct CWatcher : CCounted {
    explicit CWatcher(int32_t& rSeen) : m_rSeen(rSeen) {}
    ~CWatcher() override { m_rSeen = GetRefCount(); }
    int32_t& m_rSeen;
  };
  int32_t nSeen = 0;
  IntrusivePtr<CWatcher>(new CWatcher(nSeen));
  EXPECT_EQ(nSeen, CRefObject::kDeletedCount);
  EXPECT_EQ(nSeen, -1000);
}

TEST_F(CountedObjects, UseOfANegativeCountIsReportedAndDeletesNothing) {
  LogCapture capture;
  auto* pObject = new CCounted;
  // Released without ever being held: the count goes negative and the object stays.
  EXPECT_EQ(pObject->Release(), -1);
  EXPECT_EQ(pObject->Release(), -2);
  EXPECT_EQ(g_nLive.load(), 1);
  EXPECT_EQ(pObject->AddRef(), -1);
  EXPECT_EQ(pObject->GetRefCount(), -2);

  const auto records = capture.Records();
  ASSERT_EQ(records.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(records[i].strText.rfind("Attempt to Release() deleted CRefObject at 0x", 0), 0u) << records[i].strText;
    EXPECT_EQ(records[i].strFunction, "CRefObject::Release");
  }
  EXPECT_EQ(records[2].strText.rfind("Attempt to AddRef() deleted CRefObject at 0x", 0), 0u) << records[2].strText;
  EXPECT_EQ(records[2].strFunction, "CRefObject::AddRef");
  for (const auto& record : records) {
    EXPECT_EQ(record.strSource, "ZT Common");
    EXPECT_EQ(record.nLevel, 1);
    EXPECT_EQ(record.strFile, "CRefObject");
  }
  delete pObject;
}

TEST_F(CountedObjects, HooksIgnoreNull) {
  intrusive_ptr_add_ref(nullptr);
  intrusive_ptr_release(nullptr);
  IntrusivePtr<CCounted> sp(nullptr);
  EXPECT_TRUE(sp == nullptr);
}

TEST_F(CountedObjects, AdoptedCountIsNotTakenTwice) {
  auto* pObject = new CCounted;
  pObject->AddRef();
  IntrusivePtr<CCounted> sp(pObject, zt::AdoptRef);
  EXPECT_EQ(pObject->GetRefCount(), 1);
  CCounted* pDetached = sp.detach();
  EXPECT_EQ(pDetached->GetRefCount(), 1);
  pDetached->Release();
}

TEST_F(CountedObjects, CopiesStartUnheld) {
  IntrusivePtr<CCounted> sp(new CCounted);
  IntrusivePtr<CCounted> spCopy(new CCounted(*sp));
  EXPECT_EQ(spCopy->GetRefCount(), 1);
  *spCopy = *sp;
  EXPECT_EQ(spCopy->GetRefCount(), 1);
}

TEST_F(CountedObjects, CountsAreRightAcrossThreads) {
  IntrusivePtr<CCounted> sp(new CCounted);
  constexpr int kThreads = 8, kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        IntrusivePtr<CCounted> spLocal = sp;
        IntrusivePtr<CCounted> spSecond = spLocal;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(sp->GetRefCount(), 1);
  EXPECT_EQ(g_nLive.load(), 1);
}

// ---------------------------------------------------------------------------------------------

using WeakPointers = RefObjectTest;

TEST_F(WeakPointers, TombstoneCountsTheObjectAndEachWeakPointer) {
  IntrusivePtr<CWeakable> sp(new CWeakable);
  EXPECT_EQ(sp->GetTombstone(), nullptr);

  CRefObjectWPtr<CWeakable> wp1(sp.get());
  CRefObjectTombstone* pTombstone = sp->GetTombstone();
  ASSERT_NE(pTombstone, nullptr);
  EXPECT_EQ(wp1.GetTombstone(), pTombstone);
  EXPECT_EQ(pTombstone->GetCount(), 2);

  CRefObjectWPtr<CWeakable> wp2(sp.get());
  EXPECT_EQ(wp2.GetTombstone(), pTombstone);
  EXPECT_EQ(pTombstone->GetCount(), 3);
  EXPECT_EQ(wp1.get(), sp.get());
  EXPECT_EQ(wp2.get(), sp.get());
  // Weak pointers do not hold the object.
  EXPECT_EQ(sp->GetRefCount(), 1);

  sp.reset();
  EXPECT_EQ(g_nLive.load(), 0);
  EXPECT_EQ(pTombstone->GetCount(), 2);
  EXPECT_EQ(pTombstone->GetObject(), nullptr);
  EXPECT_EQ(wp1.get(), nullptr);
  EXPECT_EQ(wp2.get(), nullptr);
  EXPECT_FALSE(wp1.lock());
  EXPECT_FALSE(wp2);

  wp1.reset();
  EXPECT_EQ(wp1.GetTombstone(), nullptr);
  EXPECT_EQ(pTombstone->GetCount(), 1);
  wp2.reset();  // the last one deletes the tombstone; the leak checker sees it if not
}

TEST_F(WeakPointers, TombstoneOutlivesTheOnlyWeakPointerWhileTheObjectLives) {
  IntrusivePtr<CWeakable> sp(new CWeakable);
  CRefObjectTombstone* pTombstone = nullptr;
  {
    CRefObjectWPtr<CWeakable> wp(sp.get());
    pTombstone = wp.GetTombstone();
  }
  ASSERT_EQ(sp->GetTombstone(), pTombstone);
  EXPECT_EQ(pTombstone->GetCount(), 1);
  EXPECT_EQ(pTombstone->GetObject(), sp.get());
  // A later weak pointer reuses it.
  CRefObjectWPtr<CWeakable> wpLater(sp.get());
  EXPECT_EQ(wpLater.GetTombstone(), pTombstone);
  EXPECT_EQ(pTombstone->GetCount(), 2);
}

TEST_F(WeakPointers, UnheldOrNullObjectGetsNoTombstone) {
  auto* pObject = new CWeakable;
  CRefObjectWPtr<CWeakable> wp(pObject);
  EXPECT_EQ(wp.GetTombstone(), nullptr);
  EXPECT_EQ(pObject->GetTombstone(), nullptr);
  EXPECT_EQ(wp.get(), nullptr);
  CRefObjectWPtr<CWeakable> wpNull(nullptr);
  EXPECT_EQ(wpNull.get(), nullptr);
  delete pObject;
}

TEST_F(WeakPointers, LockHoldsTheObjectOnlyWhileItLives) {
  IntrusivePtr<CWeakable> sp(new CWeakable);
  CRefObjectWPtr<CWeakable> wp(sp.get());
  {
    IntrusivePtr<CWeakable> spLocked = wp.lock();
    ASSERT_EQ(spLocked.get(), sp.get());
    EXPECT_EQ(sp->GetRefCount(), 2);
    sp.reset();
    EXPECT_EQ(g_nLive.load(), 1);  // kept by the locked reference
    EXPECT_NE(wp.get(), nullptr);
  }
  EXPECT_EQ(g_nLive.load(), 0);
  EXPECT_FALSE(wp.lock());
}

TEST_F(WeakPointers, CopiesAssignmentsAndMovesKeepTheCountRight) {
  IntrusivePtr<CWeakable> spA(new CWeakable);
  IntrusivePtr<CWeakable> spB(new CWeakable);
  CRefObjectWPtr<CWeakable> wp(spA.get());
  CRefObjectTombstone* pTombA = wp.GetTombstone();

  CRefObjectWPtr<CWeakable> wpCopy(wp);
  EXPECT_EQ(wpCopy.get(), spA.get());
  EXPECT_EQ(pTombA->GetCount(), 3);

  CRefObjectWPtr<CWeakable> wpMoved(std::move(wpCopy));
  EXPECT_EQ(wpCopy.GetTombstone(), nullptr);
  EXPECT_EQ(pTombA->GetCount(), 3);

  wpMoved = spB.get();  // leaves A's tombstone
  EXPECT_EQ(pTombA->GetCount(), 2);
  EXPECT_EQ(wpMoved.get(), spB.get());
  EXPECT_EQ(spB->GetTombstone()->GetCount(), 2);

  wpMoved = wp;
  EXPECT_EQ(wpMoved.get(), spA.get());
  EXPECT_EQ(spB->GetTombstone()->GetCount(), 1);
  // Self-assignment keeps its tombstone (through a reference: clang warns on a plain one).
  const auto& rSelf = wpMoved;
  wpMoved = rSelf;
  EXPECT_EQ(pTombA->GetCount(), 3);

  spA.reset();
  // A copy made after the object died still shares the husk and reads null.
  CRefObjectWPtr<CWeakable> wpLate(wp);
  EXPECT_EQ(wpLate.get(), nullptr);
  EXPECT_EQ(wpLate.GetTombstone(), pTombA);
  EXPECT_EQ(pTombA->GetCount(), 3);
}

TEST_F(WeakPointers, MismatchedTombstonePointersAreReportedAndIgnored) {
  LogCapture capture;
  IntrusivePtr<CWeakable> sp(new CWeakable);
  CRefObjectWPtr<CWeakable> wp(sp.get());
  CRefObjectTombstone* pTombstone = wp.GetTombstone();

  CRefObjectTombstone* pOther = nullptr;
  pTombstone->WeakPointerDetached(pOther);
  EXPECT_TRUE(capture.Contains("this == rpObjTombstone is false"));
  pTombstone->ObjectDestroyed(pOther);
  EXPECT_TRUE(capture.Contains("(this == rpObjTombstone) && (m_pObject != 0) is false"));
  EXPECT_EQ(pTombstone->GetCount(), 2);
  EXPECT_EQ(pTombstone->GetObject(), sp.get());
}

TEST_F(WeakPointers, FirstWeakPointersTakenOnSeveralThreadsShareOneTombstone) {
  for (int nRound = 0; nRound < 50; ++nRound) {
    IntrusivePtr<CWeakable> sp(new CWeakable);
    constexpr int kThreads = 8;
    std::vector<CRefObjectWPtr<CWeakable>> weak(kThreads);
    std::atomic<bool> bGo{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        while (!bGo.load()) std::this_thread::yield();
        weak[t] = sp.get();
      });
    bGo = true;
    for (auto& thread : threads) thread.join();
    CRefObjectTombstone* pTombstone = sp->GetTombstone();
    ASSERT_NE(pTombstone, nullptr);
    for (const auto& wp : weak) EXPECT_EQ(wp.GetTombstone(), pTombstone);
    EXPECT_EQ(pTombstone->GetCount(), kThreads + 1);
  }
}

TEST_F(WeakPointers, LockRacingWithTheLastReleaseNeverYieldsADeadObject) {
  constexpr int kRounds = 200, kThreads = 6;
  std::atomic<int> nDeadSeen{0};
  for (int nRound = 0; nRound < kRounds; ++nRound) {
    IntrusivePtr<CWeakable> sp(new CWeakable);
    CRefObjectWPtr<CWeakable> wpShared(sp.get());
    std::atomic<int> nStarted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        ++nStarted;
        // Each thread takes and drops its own weak pointers and locks until the object is gone.
        for (;;) {
          CRefObjectWPtr<CWeakable> wpLocal(wpShared);
          IntrusivePtr<CWeakable> spLocked = wpLocal.lock();
          if (!spLocked) break;
          if (!spLocked->IsAlive()) ++nDeadSeen;
        }
      });
    while (nStarted.load() < kThreads) std::this_thread::yield();
    sp.reset();
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wpShared.get(), nullptr);
    EXPECT_EQ(wpShared.GetTombstone()->GetCount(), 1);
  }
  EXPECT_EQ(nDeadSeen.load(), 0);
}
