// The objects through which an engine context reaches whoever runs it: quitting, suspending and
// fail codes, saves, rendered frames and proxy settings. The host adapters derive from these and
// set one of each on the pool they create; engine code only ever sees these bases, through its pool.
//
//   zt::IntrusivePtr<CCallbackQuit> spQuit = pPool->GetCallbackQuit();
//   if (spQuit) spQuit->SuspendGame(nullptr);
//
// All are counted objects; the pool holds one reference to each it stores.
#pragma once

#include <cstdint>

#include "ztcommon/CRefObject.h"
#include "ztcommon/CZTString.h"

class CKVString;

class CCallbackQuit : public CRefObject {
 public:
  virtual bool QuitGame(int32_t nExitCode) = 0;
  // pn64AutoResumeTime: microseconds since 1970-01-01 00:00:00 (no time zone), or null when the
  // game is not to resume by itself.
  virtual bool SuspendGame(const int64_t* pn64AutoResumeTime) = 0;
  virtual bool SetFailCode(int32_t nFailCode) {
    (void)nFailCode;
    return false;
  }
};

class CCallbackSave : public CRefObject {
 public:
  static constexpr int32_t SAVE_RESULT_PENDING = 0;
  static constexpr int32_t SAVE_RESULT_FINISHED = 1;
  static constexpr int32_t SAVE_RESULT_FAILED = 2;

  // Each returns the host's operation, kept by the caller until FinishOperation, or null.
  virtual void* StartOperation_SaveGame(CKVString* lvStrSaveName, CKVString* lvStrSaveDesc, int32_t nSaveID) = 0;
  virtual void* StartOperation_AutoSave(CKVString* lvStrSaveName, CKVString* lvStrSaveDesc, int32_t nMaxAutoSaves,
                                        int32_t nSaveID) = 0;
  // One of the SAVE_RESULT_* values.
  virtual int32_t GetSaveResult(void* pvOperation) = 0;
  virtual bool FinishOperation(void* pvOperation) = 0;
};

class CCallbackFrameRendered : public CRefObject {
 public:
  virtual bool OnFrameRendered(void* pvRenderData) = 0;
};

class CProxyInfoProvider : public CRefObject {
 public:
  // The proxy server the host chose for the URL, in the host's own text form.
  virtual bool GetProxyServerForURL(const CZTString& rStrURL, CZTString* pStrProxyServer) = 0;
  // The caller's current user name and password go in (they may be stale); the host's come out.
  virtual bool GetProxyCredentials(const CZTString& rStrProxyHost, const CZTString& rStrProxyRealm,
                                   CZTString* pStrUsername, CZTString* pStrPassword) = 0;
};
