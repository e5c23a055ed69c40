// Operations shared between the host's thread and an instance's thread: queuing, carrying out,
// and deletion by whichever side lets go last.
#include "appengine/CAppOperation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "appengine/CAppInstance.h"
#include "testsupport/LogCapture.h"

using zt::test::LogCapture;

namespace {

std::atomic<int> g_nLiveOperations{0};

enum class Outcome { Succeed, Fail, Throw };

class TestOperation : public CAppOperation {
 public:
  explicit TestOperation(Outcome eOutcome = Outcome::Succeed, std::vector<int>* pOrder = nullptr, int nID = 0)
      : m_eOutcome(eOutcome), m_pOrder(pOrder), m_nID(nID) {
    ++g_nLiveOperations;
  }
  bool Perform() override {
    if (m_pOrder) m_pOrder->push_back(m_nID);
    if (m_eOutcome == Outcome::Throw) throw std::runtime_error("game refused");
    return m_eOutcome == Outcome::Succeed;
  }

 protected:
  ~TestOperation() override { --g_nLiveOperations; }

 private:
  Outcome m_eOutcome;
  std::vector<int>* m_pOrder;
  int m_nID;
};

class TestInstance : public CAppInstance {
 public:
  TestInstance() { SetAppState(STATE_RUNNING); }
  using CAppInstance::DiscardQueuedOperations;
  using CAppInstance::PerformQueuedOperations;
  using CAppInstance::SetAppState;
};

class CAppOperationTest : public ::testing::Test {
 protected:
  void SetUp() override { g_nLiveOperations = 0; }
  void TearDown() override { EXPECT_EQ(g_nLiveOperations, 0) << "an operation leaked"; }
};

}  // namespace

TEST_F(CAppOperationTest, CarriedOutThenReleasedIsDeletedOnRelease) {
  TestInstance instance;
  auto* pOperation = new TestOperation;
  ASSERT_TRUE(instance.QueueOperation(pOperation));
  EXPECT_EQ(pOperation->GetStatus(), CAppOperation::STATUS_PENDING);
  instance.PerformQueuedOperations();
  EXPECT_EQ(pOperation->GetStatus(), CAppOperation::STATUS_FINISHED);
  EXPECT_EQ(g_nLiveOperations, 1);
  pOperation->Release();
  EXPECT_EQ(g_nLiveOperations, 0);
}

TEST_F(CAppOperationTest, ReleasedWhileQueuedIsCarriedOutThenDeleted) {
  TestInstance instance;
  auto* pOperation = new TestOperation;
  ASSERT_TRUE(instance.QueueOperation(pOperation));
  pOperation->Release();
  EXPECT_EQ(g_nLiveOperations, 1);
  instance.PerformQueuedOperations();
  EXPECT_EQ(g_nLiveOperations, 0);
}

TEST_F(CAppOperationTest, FailureAndExceptionEndAsFailed) {
  TestInstance instance;
  LogCapture capture;
  auto* pFails = new TestOperation(Outcome::Fail);
  auto* pThrows = new TestOperation(Outcome::Throw);
  ASSERT_TRUE(instance.QueueOperation(pFails));
  ASSERT_TRUE(instance.QueueOperation(pThrows));
  instance.PerformQueuedOperations();
  EXPECT_EQ(pFails->GetStatus(), CAppOperation::STATUS_FAILED);
  EXPECT_EQ(pThrows->GetStatus(), CAppOperation::STATUS_FAILED);
  EXPECT_EQ(capture.Count("Call pOperation->Perform() failed"), 2u);
  pFails->Release();
  pThrows->Release();
}

TEST_F(CAppOperationTest, OperationsRunInQueueOrder) {
  TestInstance instance;
  std::vector<int> vecOrder;
  std::vector<TestOperation*> vecOperations;
  for (int i = 0; i < 5; ++i) {
    vecOperations.push_back(new TestOperation(Outcome::Succeed, &vecOrder, i));
    ASSERT_TRUE(instance.QueueOperation(vecOperations.back()));
  }
  instance.PerformQueuedOperations();
  EXPECT_EQ(vecOrder, (std::vector<int>{0, 1, 2, 3, 4}));
  for (auto* pOperation : vecOperations) pOperation->Release();
}

TEST_F(CAppOperationTest, RefusedQueuingLeavesTheOperationToItsHolder) {
  LogCapture capture;
  TestInstance instance;
  EXPECT_FALSE(instance.QueueOperation(nullptr));
  EXPECT_TRUE(capture.Contains("Handed in NULL pOperation"));

  for (int32_t eState : {CAppInstance::STATE_INIT, CAppInstance::STATE_STARTING, CAppInstance::STATE_STOPPING,
                         CAppInstance::STATE_STOPPED}) {
    instance.SetAppState(eState);
    auto* pOperation = new TestOperation;
    EXPECT_FALSE(instance.QueueOperation(pOperation));
    EXPECT_EQ(g_nLiveOperations, 1);
    pOperation->Release();
    EXPECT_EQ(g_nLiveOperations, 0);
  }
  EXPECT_EQ(capture.Count("pOperation->CanQueue(this) is false"), 4u);
  EXPECT_EQ(instance.GetQueuedOperationCount(), 0u);
}

TEST_F(CAppOperationTest, QueueNotificationsOutOfTurnChangeNothing) {
  LogCapture capture;
  auto* pOperation = new TestOperation;
  EXPECT_FALSE(pOperation->NotifyRemovedFromQueue());
  EXPECT_TRUE(capture.Contains("m_bIsInQueue is false"));
  EXPECT_TRUE(pOperation->NotifyAddedToQueue());
  EXPECT_FALSE(pOperation->NotifyAddedToQueue());
  EXPECT_TRUE(capture.Contains("!m_bIsInQueue is false"));
  pOperation->Release();
  // Still queued as far as it knows: the release did not delete it.
  EXPECT_EQ(g_nLiveOperations, 1);
  EXPECT_TRUE(pOperation->NotifyRemovedFromQueue());
  EXPECT_EQ(g_nLiveOperations, 0);
}

TEST_F(CAppOperationTest, OperationsLeftAtTearDownEndAsFailed) {
  auto* pHeld = new TestOperation;
  auto* pReleased = new TestOperation;
  {
    TestInstance instance;
    ASSERT_TRUE(instance.QueueOperation(pHeld));
    ASSERT_TRUE(instance.QueueOperation(pReleased));
    pReleased->Release();
    instance.SetAppState(CAppInstance::STATE_STOPPING);
  }
  // The host still holding a handle sees a final status, not one pending for ever.
  EXPECT_EQ(g_nLiveOperations, 1);
  EXPECT_EQ(pHeld->GetStatus(), CAppOperation::STATUS_FAILED);
  pHeld->Release();
}

TEST_F(CAppOperationTest, HostAndInstanceThreadsLettingGoInAnyOrderDeleteEachOnce) {
  constexpr int kOperations = 2000;
  TestInstance instance;
  std::vector<TestOperation*> vecOperations;
  for (int i = 0; i < kOperations; ++i) {
    vecOperations.push_back(new TestOperation(i % 3 ? Outcome::Succeed : Outcome::Fail));
    ASSERT_TRUE(instance.QueueOperation(vecOperations.back()));
  }
  std::thread worker([&] { instance.PerformQueuedOperations(); });
  // The host polls some, then lets go of all while the instance carries them out.
  for (auto* pOperation : vecOperations) {
    (void)pOperation->GetStatus();
    pOperation->Release();
  }
  worker.join();
  EXPECT_EQ(g_nLiveOperations, 0);
}
