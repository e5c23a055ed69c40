// A request that changes a running game (join, leave, save, attribute changes, ...), carried out on
// the application instance's own thread between two ticks. The host holds the operation as an
// opaque handle and polls its status; the instance holds it while it is queued. Either may let go
// first, and whichever lets go second deletes it, so an operation is never created on the stack.
//
//   auto* pOperation = new CAppOperJoinGame(pServer, strName, strID);
//   if (!pInstance->QueueOperation(pOperation)) { pOperation->Release(); return nullptr; }
//   return pOperation;                       // the host polls GetStatus(), then calls Release()
#pragma once

#include <atomic>
#include <cstdint>

class CAppInstance;

class CAppOperation {
 public:
  static constexpr int32_t STATUS_PENDING = 0;
  static constexpr int32_t STATUS_FINISHED = 1;
  static constexpr int32_t STATUS_FAILED = 2;

  CAppOperation() = default;
  CAppOperation(const CAppOperation&) = delete;
  CAppOperation& operator=(const CAppOperation&) = delete;

  // True exactly when the instance is running.
  virtual bool CanQueue(const CAppInstance* pInstance) const;
  // Runs on the instance's thread only.
  virtual bool Perform() = 0;

  // The status changes once, from pending to finished or failed, while the operation is queued; the
  // host reads it without a lock.
  int32_t GetStatus() const { return m_eStatus.load(std::memory_order_acquire); }
  bool NotifyAddedToQueue();
  // May delete the operation: the caller must not touch it afterwards.
  bool NotifyRemovedFromQueue();
  void MarkFinished();
  void MarkFailed();
  // Gives the holder's reference back; deletes the operation when it is not queued.
  void Release();

 protected:
  virtual ~CAppOperation() = default;

 private:
  // Flags read and changed only under the process-wide operation lock.
  bool m_bReleased = false;
  bool m_bIsInQueue = false;
  std::atomic<int32_t> m_eStatus{STATUS_PENDING};
};
