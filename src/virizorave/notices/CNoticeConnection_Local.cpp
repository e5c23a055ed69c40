#include "virizorave/notices/CNoticeConnection_Local.h"

#include <shared_mutex>

#include "ztcommon/ZTLog.h"

struct CNoticeConnection_Local::CLink {
  // Held shared for each send, exclusively to unlink; guards apEnds.
  std::shared_mutex mutex;
  CNoticeConnection_Local* apEnds[2] = {nullptr, nullptr};
  // Set before an unlink waits for the lock: sends from then on are dropped rather than queue up
  // behind it (the lock prefers its shared holders).
  std::atomic<bool> bBreaking{false};

  CNoticeConnection_Local* GetRemote(const CNoticeConnection_Local* pEnd) const {
    return apEnds[0] == pEnd ? apEnds[1] : apEnds[0];
  }
};

CNoticeConnection_Local::CNoticeConnection_Local(const zt::IClock& rClock)
    : m_objIncomingStream(kIncomingBufferSize, kIncomingWriteLimit, "Incoming", rClock) {}

CNoticeConnection_Local::~CNoticeConnection_Local() {
  // The other end must not keep writing into a stream that is about to go.
  Disconnect();
}

std::shared_ptr<CNoticeConnection_Local::CLink> CNoticeConnection_Local::GetLink() const {
  std::lock_guard<std::mutex> lock(m_mutexLink);
  return m_spLink;
}

bool CNoticeConnection_Local::IsConnected() const { return GetLink() != nullptr; }

bool CNoticeConnection_Local::Connect(CNoticeConnection_Local* pRemote) {
  if (!ZT_CHECK_HANDED_IN(pRemote)) return false;
  if (!ZT_CHECK(pRemote != this)) return false;
  std::scoped_lock lock(m_mutexLink, pRemote->m_mutexLink);
  if (!ZT_CHECK_AS(!pRemote->m_spLink, "!pRemote->IsConnected()")) return false;
  if (!ZT_CHECK_AS(!m_spLink, "!IsConnected()")) return false;
  auto spLink = std::make_shared<CLink>();
  spLink->apEnds[0] = this;
  spLink->apEnds[1] = pRemote;
  // A new link is not a broken one: an end reused for it (the server's, after a client left)
  // delivers again.
  m_bDisconnected = false;
  pRemote->m_bDisconnected = false;
  m_spLink = spLink;
  pRemote->m_spLink = spLink;
  return true;
}

bool CNoticeConnection_Local::Disconnect() {
  std::shared_ptr<CLink> spLink = GetLink();
  if (!spLink) return true;
  spLink->bBreaking = true;
  // The thread breaking an end's link is the one that reads that end: a sender waiting at this
  // end's write limit would wait for ever, and the unlink below for it.
  m_objIncomingStream.SetWriteLimit(0);
  {
    std::unique_lock<std::shared_mutex> lock(spLink->mutex);
    for (CNoticeConnection_Local*& rpEnd : spLink->apEnds) {
      if (!rpEnd) continue;
      rpEnd->m_bDisconnected = true;
      std::lock_guard<std::mutex> lockEnd(rpEnd->m_mutexLink);
      if (rpEnd->m_spLink == spLink) rpEnd->m_spLink.reset();
      rpEnd = nullptr;
    }
  }
  m_objIncomingStream.SetWriteLimit(kIncomingWriteLimit);
  return true;
}

bool CNoticeConnection_Local::SendNoticeToRemote(CNotice& rNotice) {
  if (m_bDisconnected) return true;
  std::shared_ptr<CLink> spLink = GetLink();
  if (spLink && spLink->bBreaking) return true;
  std::shared_lock<std::shared_mutex> lock;
  if (spLink) lock = std::shared_lock<std::shared_mutex>(spLink->mutex);
  // The link may have been broken since the first look.
  if (m_bDisconnected || (spLink && spLink->bBreaking)) return true;
  CNoticeConnection_Local* pRemote = spLink ? spLink->GetRemote(this) : nullptr;
  if (!ZT_CHECK_NOT_NULL_AS(pRemote, "m_pRemoteConnection")) return false;
  if (!WriteNoticeToStream(rNotice, pRemote->m_objIncomingStream)) {
    zt_LogCallFailed("WriteNoticeToStream(rNotice, m_pRemoteConnection->m_objIncomingStream)");
    return false;
  }
  return true;
}
