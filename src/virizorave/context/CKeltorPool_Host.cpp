// The pool's links to whoever runs it: the host callbacks, the quit request, the fail code and the
// count of open editors.
#include "virizorave/context/CKeltorPool.h"

// These lines keep the names they were first logged under.
namespace {
constexpr zt::LogSiteName kRequestQuitSite{"CKeltorPool::RequestQuit", "CKeltorPool"};
constexpr zt::LogSiteName kSetFailCodeSite{"CKeltorPool::SetFailCode", "CKeltorPool"};
}  // namespace

#define KELTOR_POOL_SET_CALLBACK(member)        \
  if (!ZT_CHECK_HANDED_IN(pCallback)) return false; \
  zt::IntrusivePtr<std::remove_reference_t<decltype(*member)>> spOld; \
  {                                              \
    std::lock_guard lock(m_mutexHostLinks);      \
    spOld = std::move(member);                   \
    member = pCallback;                          \
  }                                              \
  return true

// The old callback is released outside the lock: its destructor may call back into the pool.
bool CKeltorPool::SetProxyInfoProvider(CProxyInfoProvider* pCallback) {
  KELTOR_POOL_SET_CALLBACK(m_spProxyInfoProvider);
}

bool CKeltorPool::SetCallbackFrameRendered(CCallbackFrameRendered* pCallback) {
  KELTOR_POOL_SET_CALLBACK(m_spCallbackFrameRendered);
}

bool CKeltorPool::SetCallbackSave(CCallbackSave* pCallback) { KELTOR_POOL_SET_CALLBACK(m_spCallbackSave); }

bool CKeltorPool::SetCallbackQuit(CCallbackQuit* pCallback) { KELTOR_POOL_SET_CALLBACK(m_spCallbackQuit); }

#undef KELTOR_POOL_SET_CALLBACK

zt::IntrusivePtr<CProxyInfoProvider> CKeltorPool::GetProxyInfoProvider() const {
  std::lock_guard lock(m_mutexHostLinks);
  return m_spProxyInfoProvider;
}

zt::IntrusivePtr<CCallbackFrameRendered> CKeltorPool::GetCallbackFrameRendered() const {
  std::lock_guard lock(m_mutexHostLinks);
  return m_spCallbackFrameRendered;
}

zt::IntrusivePtr<CCallbackSave> CKeltorPool::GetCallbackSave() const {
  std::lock_guard lock(m_mutexHostLinks);
  return m_spCallbackSave;
}

zt::IntrusivePtr<CCallbackQuit> CKeltorPool::GetCallbackQuit() const {
  std::lock_guard lock(m_mutexHostLinks);
  return m_spCallbackQuit;
}

bool CKeltorPool::RequestQuit(int32_t nExitCode) {
  zt::IntrusivePtr<CCallbackQuit> spCallbackQuit = GetCallbackQuit();
  if (!spCallbackQuit) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kRequestQuitSite,
              "There is no callback through which to quit in the pool!  There is no way out of here!");
    // The request reached nobody, and the caller must not take it for done.
    return false;
  }
  if (!spCallbackQuit->QuitGame(nExitCode)) {
    zt_LogCallFailed("m_spCallbackQuit->QuitGame(nExitCode)");
    return false;
  }
  m_bQuitRequested.store(true, std::memory_order_release);
  return true;
}

bool CKeltorPool::SetFailCode(int32_t nFailCode) {
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_INFO, kSetFailCodeSite, "Setting Fail Code %d",
            nFailCode);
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
    zt_LogIsNull("m_spCallbackQuit");
    return false;
  }
  if (nStoredCode != 0 && nStoredCode != nFailCode) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_WARN, kSetFailCodeSite,
              "Already set fail code %d.  Not replacing it with %d", nStoredCode, nFailCode);
    return false;
  }
  return spCallbackQuit->SetFailCode(nFailCode);
}

int32_t CKeltorPool::GetFailCode() const {
  std::lock_guard lock(m_mutexHostLinks);
  return m_nFailCode;
}

bool CKeltorPool::IncEditorCount() {
  if (!ZT_CHECK(m_nEditorCount >= 0)) return false;
  ++m_nEditorCount;
  return true;
}

bool CKeltorPool::DecEditorCount() {
  if (!ZT_CHECK(m_nEditorCount > 0)) return false;
  --m_nEditorCount;
  return true;
}
