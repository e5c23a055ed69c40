#include "ztcommon/CPoolMutex.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

TEST(PoolMutex, TheOwnerMayTakeItAgainOthersWait) {
  CPoolMutex mutex;
  mutex.lock();
  mutex.lock();
  EXPECT_TRUE(mutex.try_lock());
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
}

// Contended increments of a plain counter come out exact only if the lock excludes; the nested
// lock inside exercises re-entry while others sleep on the word.
TEST(PoolMutex, ExcludesUnderContention) {
  CPoolMutex mutex;
  long nCounter = 0;
  constexpr int kThreads = 8, kRounds = 50000;
  std::vector<std::thread> vecThreads;
  for (int t = 0; t < kThreads; ++t)
    vecThreads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        std::lock_guard outer(mutex);
        std::lock_guard inner(mutex);
        nCounter = nCounter + 1;
      }
    });
  for (auto& t : vecThreads) t.join();
  EXPECT_EQ(nCounter, long{kThreads} * kRounds);
}
