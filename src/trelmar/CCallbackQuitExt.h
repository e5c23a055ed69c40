// The quit and save callbacks that the client and server adapters set on their engine contexts:
// they forward the engine's quit, suspend, fail-code and save requests to the host through the
// host-service table, naming the host's handle of their adapter.
//
//   zt::IntrusivePtr<CCallbackQuitExtServer> spQuit = CCallbackQuitExtServer::Create(pServer);
//   pPool->SetCallbackQuit(spQuit.get());
//   ...
//   spQuit->DetachServer();   // the adapter is going; later requests fail at once
//
// They run on the application instance's thread. The adapter link is atomic because the adapter
// detaches on the host's thread.
#pragma once

#include <atomic>

#include "trelmar/TR2Interface.h"
#include "virizorave/context/KeltorHostCallbacks.h"
#include "ztcommon/IntrusivePtr.h"

class CExtClient;
class CExtServer;

class CCallbackQuitExtClient : public CCallbackQuit {
 public:
  static zt::IntrusivePtr<CCallbackQuitExtClient> Create(CExtClient* pClient);

  bool QuitGame(int32_t nExitCode) override;
  // A client is never suspended: the request is accepted and ignored.
  bool SuspendGame(const int64_t* pn64AutoResumeTime) override;
  bool SetFailCode(int32_t nFailCode) override;

  void DetachClient() { m_pClient.store(nullptr, std::memory_order_release); }

 private:
  explicit CCallbackQuitExtClient(CExtClient* pClient) : m_pClient(pClient) {}
  std::atomic<CExtClient*> m_pClient;
};

class CCallbackQuitExtServer : public CCallbackQuit {
 public:
  static zt::IntrusivePtr<CCallbackQuitExtServer> Create(CExtServer* pServer);

  bool QuitGame(int32_t nExitCode) override;
  bool SuspendGame(const int64_t* pn64AutoResumeTime) override;
  bool SetFailCode(int32_t nFailCode) override;

  void DetachServer() { m_pServer.store(nullptr, std::memory_order_release); }

 private:
  explicit CCallbackQuitExtServer(CExtServer* pServer) : m_pServer(pServer) {}
  std::atomic<CExtServer*> m_pServer;
};

class CCallbackSaveExtServer : public CCallbackSave {
 public:
  static zt::IntrusivePtr<CCallbackSaveExtServer> Create(CExtServer* pServer);

  void* StartOperation_SaveGame(CKVString* lvStrSaveName, CKVString* lvStrSaveDesc, int32_t nSaveID) override;
  void* StartOperation_AutoSave(CKVString* lvStrSaveName, CKVString* lvStrSaveDesc, int32_t nMaxAutoSaves,
                                int32_t nSaveID) override;
  int32_t GetSaveResult(void* pvOperation) override;
  bool FinishOperation(void* pvOperation) override;

  void DetachServer() { m_pServer.store(nullptr, std::memory_order_release); }

 private:
  explicit CCallbackSaveExtServer(CExtServer* pServer) : m_pServer(pServer) {}
  // The host's handle of the adapter, or null after "m_pServer is NULL" / "TE2Server is NULL".
  TE2Server* GetHostServer() const;

  std::atomic<CExtServer*> m_pServer;
};
