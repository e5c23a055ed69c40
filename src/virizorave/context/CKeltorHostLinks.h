// CKeltorHostLinks: an engine context's links to whoever runs it: the four host callbacks, the quit
// request, the fail code and the count of open editors.
//
//   links.SetCallbackQuit(pQuit);
//   if (!links.RequestQuit(0)) ...        // false when no host took the request
//
// The callbacks, the quit flag and the fail code may be touched from any thread; the getters hand
// out a counted reference so that a callback replaced meanwhile stays alive while it is used. The
// editor count belongs to the pool's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "virizorave/context/KeltorHostCallbacks.h"

class CKeltorHostLinks {
 public:
  CKeltorHostLinks() = default;
  CKeltorHostLinks(const CKeltorHostLinks&) = delete;
  CKeltorHostLinks& operator=(const CKeltorHostLinks&) = delete;

  bool SetProxyInfoProvider(CProxyInfoProvider* pCallback);
  bool SetCallbackFrameRendered(CCallbackFrameRendered* pCallback);
  bool SetCallbackSave(CCallbackSave* pCallback);
  bool SetCallbackQuit(CCallbackQuit* pCallback);
  zt::IntrusivePtr<CProxyInfoProvider> GetProxyInfoProvider() const;
  zt::IntrusivePtr<CCallbackFrameRendered> GetCallbackFrameRendered() const;
  zt::IntrusivePtr<CCallbackSave> GetCallbackSave() const;
  zt::IntrusivePtr<CCallbackQuit> GetCallbackQuit() const;

  bool RequestQuit(int32_t nExitCode);
  bool IsQuitRequested() const { return m_bQuitRequested.load(std::memory_order_acquire); }
  // The first code of a pool stays; a different later code is refused.
  bool SetFailCode(int32_t nFailCode);
  int32_t GetFailCode() const;

  bool IncEditorCount();
  bool DecEditorCount();
  int32_t GetEditorCount() const { return m_nEditorCount; }

 private:
  // Guards the four callbacks and the fail code.
  mutable std::mutex m_mutexHostLinks;
  zt::IntrusivePtr<CProxyInfoProvider> m_spProxyInfoProvider;
  zt::IntrusivePtr<CCallbackFrameRendered> m_spCallbackFrameRendered;
  zt::IntrusivePtr<CCallbackSave> m_spCallbackSave;
  zt::IntrusivePtr<CCallbackQuit> m_spCallbackQuit;
  std::atomic<bool> m_bQuitRequested{false};
  int32_t m_nFailCode = 0;
  int32_t m_nEditorCount = 0;
};
