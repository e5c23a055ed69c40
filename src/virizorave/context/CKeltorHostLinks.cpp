#include "virizorave/context/CKeltorHostLinks.h"

#include <utility>

#include "virizorave/context/KeltorPoolChecks.h"
#include "ztcommon/ZTLogSources.h"

// The engine context's names and files, which these lines have always carried.
namespace {
constexpr zt::LogSiteName kRequestQuitSite{"CKeltorPool::RequestQuit", "CKeltorPool"};
constexpr zt::LogSiteName kRequestQuitCheckSite{"CKeltorPool::RequestQuit", "CKeltorPool_Host"};
constexpr zt::LogSiteName kSetFailCodeSite{"CKeltorPool::SetFailCode", "CKeltorPool"};
constexpr zt::LogSiteName kSetFailCodeCheckSite{"CKeltorPool::SetFailCode", "CKeltorPool_Host"};
constexpr zt::LogSiteName kIncEditorCountSite{"CKeltorPool::IncEditorCount", "CKeltorPool_Host"};
constexpr zt::LogSiteName kDecEditorCountSite{"CKeltorPool::DecEditorCount", "CKeltorPool_Host"};

// Stores pCallback in rspMember under the lock; the old callback is released outside it, because
// its destructor may call back into the pool.
template <typename T>
bool SetCallback(std::mutex& rMutex, zt::IntrusivePtr<T>& rspMember, T* pCallback) {
  zt::IntrusivePtr<T> spOld;
  {
    std::lock_guard lock(rMutex);
    spOld = std::move(rspMember);
    rspMember = pCallback;
  }
  return true;
}
}  // namespace

bool CKeltorHostLinks::SetProxyInfoProvider(CProxyInfoProvider* pCallback) {
  static constexpr zt::LogSiteName kSite{"CKeltorPool::SetProxyInfoProvider", "CKeltorPool_Host"};
  if (!KELTOR_CHECK_HANDED_IN_AT(pCallback, kSite)) return false;
  return SetCallback(m_mutexHostLinks, m_spProxyInfoProvider, pCallback);
}

bool CKeltorHostLinks::SetCallbackFrameRendered(CCallbackFrameRendered* pCallback) {
  static constexpr zt::LogSiteName kSite{"CKeltorPool::SetCallbackFrameRendered", "CKeltorPool_Host"};
  if (!KELTOR_CHECK_HANDED_IN_AT(pCallback, kSite)) return false;
  return SetCallback(m_mutexHostLinks, m_spCallbackFrameRendered, pCallback);
}

bool CKeltorHostLinks::SetCallbackSave(CCallbackSave* pCallback) {
  static constexpr zt::LogSiteName kSite{"CKeltorPool::SetCallbackSave", "CKeltorPool_Host"};
  if (!KELTOR_CHECK_HANDED_IN_AT(pCallback, kSite)) return false;
  return SetCallback(m_mutexHostLinks, m_spCallbackSave, pCallback);
}

bool CKeltorHostLinks::SetCallbackQuit(CCallbackQuit* pCallback) {
  static constexpr zt::LogSiteName kSite{"CKeltorPool::SetCallbackQuit", "CKeltorPool_Host"};
  if (!KELTOR_CHECK_HANDED_IN_AT(pCallback, kSite)) return false;
  return SetCallback(m_mutexHostLinks, m_spCallbackQuit, pCallback);
}

zt::IntrusivePtr<CProxyInfoProvider> CKeltorHostLinks::GetProxyInfoProvider() const {
  std::lock_guard lock(m_mutexHostLinks);
  return m_spProxyInfoProvider;
}

zt::IntrusivePtr<CCallbackFrameRendered> CKeltorHostLinks::GetCallbackFrameRendered() const {
  std::lock_guard lock(m_mutexHostLinks);
  return m_spCallbackFrameRendered;
}

zt::IntrusivePtr<CCallbackSave> CKeltorHostLinks::GetCallbackSave() const {
  std::lock_guard lock(m_mutexHostLinks);
  return m_spCallbackSave;
}

zt::IntrusivePtr<CCallbackQuit> CKeltorHostLinks::GetCallbackQuit() const {
  std::lock_guard lock(m_mutexHostLinks);
  return m_spCallbackQuit;
}

bool CKeltorHostLinks::RequestQuit(int32_t nExitCode) {
  zt::IntrusivePtr<CCallbackQuit> spCallbackQuit = GetCallbackQuit();
  if (!spCallbackQuit) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kRequestQuitSite,
              "There is no callback through which to quit in the pool!  There is no way out of here!");
    // The request reached nobody, and the caller must not take it for done.
    return false;
  }
  if (!spCallbackQuit->QuitGame(nExitCode)) {
    zt_LogCallFailed("m_spCallbackQuit->QuitGame(nExitCode)", kRequestQuitCheckSite);
    return false;
  }
  m_bQuitRequested.store(true, std::memory_order_release);
  return true;
}

bool CKeltorHostLinks::SetFailCode(int32_t nFailCode) {
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_INFO, kSetFailCodeSite, "Setting Fail Code %d", nFailCode);
  zt::IntrusivePtr<CCallbackQuit> spCallbackQuit;
  int32_t nStoredCode = 0;
  {
    // The test and the store are one step, so that of two threads failing at once exactly one
    // code becomes the first.
    std::lock_guard lock(m_mutexHostLinks);
    spCallbackQuit = m_spCallbackQuit;
    if (spCallbackQuit) {
      nStoredCode = m_nFailCode;
      if (nStoredCode == 0) m_nFailCode = nFailCode;
    }
  }
  if (!spCallbackQuit) {
    zt_LogIsNull("m_spCallbackQuit", kSetFailCodeCheckSite);
    return false;
  }
  if (nStoredCode != 0 && nStoredCode != nFailCode) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_WARN, kSetFailCodeSite, "Already set fail code %d.  Not replacing it with %d",
              nStoredCode, nFailCode);
    return false;
  }
  return spCallbackQuit->SetFailCode(nFailCode);
}

int32_t CKeltorHostLinks::GetFailCode() const {
  std::lock_guard lock(m_mutexHostLinks);
  return m_nFailCode;
}

bool CKeltorHostLinks::IncEditorCount() {
  if (!KELTOR_CHECK_AT(m_nEditorCount >= 0, kIncEditorCountSite)) return false;
  ++m_nEditorCount;
  return true;
}

bool CKeltorHostLinks::DecEditorCount() {
  if (!KELTOR_CHECK_AT(m_nEditorCount > 0, kDecEditorCountSite)) return false;
  --m_nEditorCount;
  return true;
}
