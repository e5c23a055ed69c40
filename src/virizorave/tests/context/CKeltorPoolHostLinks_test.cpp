// The pool's host links are read and replaced from several threads at once: the host's thread sets
// the frame-rendered callback while the client's thread renders, and connection threads report fail
// codes and quit while the pool's thread runs. Under the address sanitizer a reader that kept a
// callback the pool had already let go of shows up as a use after free.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/context/KeltorHostCallbacks.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

constexpr uint32_t kAlive = 0xA11FEu;

class TFrame : public CCallbackFrameRendered {
 public:
  explicit TFrame(std::atomic<int32_t>* pCalls) : m_pCalls(pCalls) {}
  ~TFrame() override { m_nMark = 0; }
  bool OnFrameRendered(void*) override {
    if (m_nMark != kAlive) return false;
    m_pCalls->fetch_add(1, std::memory_order_relaxed);
    return true;
  }

 private:
  std::atomic<int32_t>* m_pCalls;
  volatile uint32_t m_nMark = kAlive;
};

class TQuitAny : public CCallbackQuit {
 public:
  ~TQuitAny() override { m_nMark = 0; }
  bool QuitGame(int32_t) override { return m_nMark == kAlive; }
  bool SuspendGame(const int64_t*) override { return true; }
  bool SetFailCode(int32_t) override { return m_nMark == kAlive; }

 private:
  volatile uint32_t m_nMark = kAlive;
};

using CKeltorPoolHostLinksTest = PoolTest;

TEST_F(CKeltorPoolHostLinksTest, CallbacksReplacedOnOneThreadStayAliveForTheirReadersOnOthers) {
  constexpr int kReplacements = 2000;
  std::atomic<int32_t> nFrames{0};
  std::atomic<bool> bDone{false};
  std::atomic<int32_t> nDeadCalls{0};
  ScopedLogLevel level(g_LogSrc_Virizorave, ZT_LOG_FAIL);

  // The pool holds the only reference to each callback once it is set, so every replacement
  // destroys the previous one unless a reader still holds it.
  auto fnReplace = [&] {
    for (int i = 0; i < kReplacements; ++i) {
      {
        zt::IntrusivePtr<TFrame> spFrame(new TFrame(&nFrames));
        ASSERT_TRUE(m_pPool->SetCallbackFrameRendered(spFrame.get()));
      }
      {
        zt::IntrusivePtr<TQuitAny> spQuit(new TQuitAny);
        ASSERT_TRUE(m_pPool->SetCallbackQuit(spQuit.get()));
      }
    }
    bDone = true;
  };
  auto fnRender = [&] {
    while (!bDone.load()) {
      zt::IntrusivePtr<CCallbackFrameRendered> spFrame = m_pPool->GetCallbackFrameRendered();
      if (spFrame && !spFrame->OnFrameRendered(nullptr)) ++nDeadCalls;
    }
  };
  auto fnFail = [&] {
    while (!bDone.load()) {
      // Without a quit callback yet both calls are refused; afterwards each reaches a live one.
      if (m_pPool->GetCallbackQuit()) {
        if (!m_pPool->SetFailCode(6)) ++nDeadCalls;
        if (!m_pPool->RequestQuit(0)) ++nDeadCalls;
      }
    }
  };

  std::vector<std::thread> vecThreads;
  vecThreads.emplace_back(fnRender);
  vecThreads.emplace_back(fnRender);
  vecThreads.emplace_back(fnFail);
  vecThreads.emplace_back(fnFail);
  fnReplace();
  for (std::thread& thread : vecThreads) thread.join();
  // However the threads were scheduled, one more report settles the outcome.
  EXPECT_TRUE(m_pPool->SetFailCode(6));
  EXPECT_TRUE(m_pPool->RequestQuit(0));

  EXPECT_EQ(nDeadCalls.load(), 0);
  EXPECT_EQ(m_pPool->GetFailCode(), 6);
  EXPECT_TRUE(m_pPool->IsQuitRequested());
  EXPECT_EQ(m_pPool->GetCallbackFrameRendered()->GetRefCount(), 2) << "the pool's and this reader's";
}

}  // namespace
}  // namespace zt::test
