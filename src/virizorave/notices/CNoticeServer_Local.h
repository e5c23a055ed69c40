// CNoticeServer_Local: the notice server of a game server whose one client runs in the same process.
// The server's end of the link is held here; the client's Create links its own end to it and
// announces itself with NotifyClientConnected. The server's end is initialised, and the game server
// told of the client, on the server's own thread at its next ReadAllNotices.
//
//   CNoticeServer_Local* pServer = CNoticeServer_Local::Create(pServerPool);
//   pServer->StartListeningForClients(kvGameServer, kvPocketID);  // kvGameServer: "NoticeServer"
//   ...                                                           // a client attaches
//   pServer->ReadAllNotices(nRead);                               // once per server tick
//   pServer->StopListeningForClients(kvGameServer);
//   pServer->Destroy();
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/notices/CNoticeConnection_Local.h"
#include "virizorave/notices/CNoticeEnds.h"
#include "ztcommon/IntrusivePtr.h"
#include "ztcommon/ZTClock.h"

class CNoticeStation;

class CNoticeServer_Local : public CNoticeServer {
 public:
  // A new server in the replication memory pool, or null. rClock times the waits of a client
  // sending into the server's full incoming stream.
  static CNoticeServer_Local* Create(CKeltorPool* pPool, const zt::IClock& rClock = zt::SteadyClock::Get());

  // Keeps the game server's value (it carries CKeltorInterface_NoticeServer); the pocket id is
  // not used in process.
  bool StartListeningForClients(CKeltorValue* kvServer, CKVString* kvPocketID) override;
  // Closes the client's link, then lets the game server's value go.
  bool StopListeningForClients(CKeltorValue* kvServer) override;
  CNoticeConnection* GetConnectionToClient(const std::shared_ptr<CNoticeStation>& spStation) override;
  // Tells the game server of the close when it was told of the link, cleans the server's end up and
  // breaks the link.
  bool CloseClientConnection(CNoticeConnection* pConnection) override;
  // On the server's thread: sets up the server's end once a client attached, then reads.
  bool ReadAllNotices(int& rnCount) override;
  bool HasClientConnections() override { return m_bClientConnected.load(); }

  // Called by the client's Create, on the client's thread; fails unless the server listens.
  bool NotifyClientConnected();
  // The end a local client links its own end to.
  CNoticeConnection_Local* GetLocalConnectionToClient() { return &m_objConnectionToClient; }
  const std::shared_ptr<CNoticeStation>& GetClientStation() const { return m_spClientStation; }

 protected:
  // Does not tell the game server anything.
  ~CNoticeServer_Local() override;

 private:
  CNoticeServer_Local(CKeltorPool* pPool, std::shared_ptr<CNoticeStation> spClientStation, const zt::IClock& rClock);
  bool IsListening() const;

  zt::IntrusivePtr<CKeltorPool> m_spPool;
  CNoticeConnection_Local m_objConnectionToClient;
  std::shared_ptr<CNoticeStation> m_spClientStation;
  // The client's thread asks whether the server listens while the server's thread may start or
  // stop: the value itself is only used on the server's thread.
  mutable std::mutex m_mutexServerValue;
  KeltorPtr<CKeltorValue> m_kvServer;
  std::atomic<bool> m_bClientConnected{false};
  bool m_bEstablished = false;
};
