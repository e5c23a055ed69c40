// CNoticeConnection_Local: one end of an in-process notice link. The two ends of a link point at
// each other; sending frames the notice straight into the other end's "Incoming" stream on the
// sender's thread, and each end reads its own stream on its own thread. Once a link is broken, its
// ends drop what they are asked to send and answer true, until an end is linked anew.
//
//   CNoticeConnection_Local serverEnd, clientEnd;
//   clientEnd.Connect(&serverEnd);              // links both ends
//   clientEnd.SendNoticeToRemote(notice);       // lands in serverEnd's incoming stream
//   serverEnd.ReadAllNotices(nRead);            // on the server's thread
//   serverEnd.Disconnect();                     // breaks the link for both ends
//
// Linking and unlinking may happen on either end's thread while the other end sends: an unlink
// waits for a send in flight on the link, so an end can be destroyed once it is unlinked.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "virizorave/notices/CNoticeConnection.h"
#include "ztcommon/ZTClock.h"

class CNoticeConnection_Local : public CNoticeConnection {
 public:
  static constexpr std::size_t kIncomingBufferSize = 1048576;
  // A sender waits while the receiving end's write buffer holds this much.
  static constexpr uint32_t kIncomingWriteLimit = 33554432;

  // rClock times the waits of senders at this end's write limit.
  explicit CNoticeConnection_Local(const zt::IClock& rClock = zt::SteadyClock::Get());
  // Breaks a link still standing, then cleans up.
  ~CNoticeConnection_Local() override;

  // Links both ends and clears their broken-off marks; fails when either is linked already.
  bool Connect(CNoticeConnection_Local* pRemote);
  // Breaks the link for both ends, marking them disconnected; true whether linked or not.
  bool Disconnect();
  bool IsConnected() const;
  bool IsDisconnected() const { return m_bDisconnected.load(); }

  bool SendNoticeToRemote(CNotice& rNotice) override;
  CDoubleBufferedStream& GetIncomingStream() override { return m_objIncomingStream; }

 private:
  // What both ends of one link share: each end's way to the other, and the lock that keeps a send
  // in flight (shared) apart from unlinking (exclusive).
  struct CLink;

  std::shared_ptr<CLink> GetLink() const;

  CDoubleBufferedStream m_objIncomingStream;
  mutable std::mutex m_mutexLink;  // guards m_spLink
  std::shared_ptr<CLink> m_spLink;
  std::atomic<bool> m_bDisconnected{false};
};
