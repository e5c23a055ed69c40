// An application instance (a game server or client) as far as its operation queue goes: its state
// word, the queue that the host's thread fills, and the two ways the instance's own thread empties
// it. The thread, the engine context and the game arrive with the application instances proper.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

class CAppOperation;

class CAppInstance {
 public:
  static constexpr int32_t STATE_INIT = 0;
  static constexpr int32_t STATE_STARTING = 1;
  static constexpr int32_t STATE_RUNNING = 2;
  static constexpr int32_t STATE_STOPPING = 3;
  static constexpr int32_t STATE_STOPPED = 4;
  static constexpr int32_t STATE_SETUP_FAILED = 5;

  CAppInstance() = default;
  // Operations still queued end as failed.
  virtual ~CAppInstance();
  CAppInstance(const CAppInstance&) = delete;
  CAppInstance& operator=(const CAppInstance&) = delete;

  // Written by the instance, read by other threads without a lock.
  int32_t GetAppState() const { return m_eState.load(std::memory_order_acquire); }

  // Accepts an operation only while running. It never releases the operation: on false the caller
  // still holds it.
  bool QueueOperation(CAppOperation* pOperation);
  std::size_t GetQueuedOperationCount() const;

 protected:
  void SetAppState(int32_t eState) { m_eState.store(eState, std::memory_order_release); }
  // At the start of a loop pass: carries the queued operations out in the order they were queued.
  void PerformQueuedOperations();
  // At tear-down: the operations never carried out end as failed rather than pending for ever, so
  // that a host polling them does not wait on an instance that is gone.
  void DiscardQueuedOperations();

 private:
  CAppOperation* TakeFirstOperation();

  mutable std::mutex m_mutexQueue;
  std::deque<CAppOperation*> m_queueOperations;
  std::atomic<int32_t> m_eState{STATE_INIT};
};
