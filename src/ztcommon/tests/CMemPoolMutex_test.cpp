#include "ztcommon/CPoolMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

TEST(PoolMutex, TheOwnerMayTakeItAgainOthersWait) {
  CPoolMutex mutex;
  mutex.lock();
  mutex.lock();
  EXPECT_TRUE(mutex.try_lock());
  EXPECT_TRUE(mutex.IsBiased()) << "one thread alone keeps the bias";
  bool bOtherGotIt = true;
  std::thread([&] { bOtherGotIt = mutex.try_lock(); }).join();
  EXPECT_FALSE(bOtherGotIt);
  mutex.unlock();
  mutex.unlock();
  std::thread([&] { bOtherGotIt = mutex.try_lock(); }).join();
  EXPECT_FALSE(bOtherGotIt) << "released before the last unlock";
  mutex.unlock();
  std::thread([&] {
    bOtherGotIt = mutex.try_lock();
    if (bOtherGotIt) mutex.unlock();
  }).join();
  EXPECT_TRUE(bOtherGotIt);
  EXPECT_FALSE(mutex.IsBiased());
  // The former bias owner now goes through the shared lock like everybody else.
  mutex.lock();
  std::thread([&] { bOtherGotIt = mutex.try_lock(); }).join();
  EXPECT_FALSE(bOtherGotIt);
  mutex.unlock();
}

// Contended increments of a plain counter come out exact only if the lock excludes. Each round
// starts on a fresh mutex, so the bias is taken by one thread and revoked by others while that
// thread is busy inside; the nested lock exercises re-entry while others sleep on the word.
TEST(PoolMutex, ExcludesWhileTheBiasIsRevokedAndAfterwards) {
  constexpr int kThreads = 6, kRounds = 20000, kMutexes = 10;
  for (int m = 0; m < kMutexes; ++m) {
    CPoolMutex mutex;
    long nCounter = 0;
    std::atomic<bool> bGo{false};
    std::vector<std::thread> vecThreads;
    for (int t = 0; t < kThreads; ++t)
      vecThreads.emplace_back([&] {
        while (!bGo.load()) std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i) {
          std::lock_guard outer(mutex);
          std::lock_guard inner(mutex);
          nCounter = nCounter + 1;
        }
      });
    bGo = true;
    for (auto& t : vecThreads) t.join();
    ASSERT_EQ(nCounter, long{kThreads} * kRounds) << "mutex " << m;
    EXPECT_FALSE(mutex.IsBiased());
  }
}
