// CNoticeClient_Local: the notice client of a game client whose server runs in the same process.
// Create links the client's end to the local server's end, announces the client to the server and
// initialises the client's end at once, on the client's thread. The client never reports the life
// of its link to the game client.
//
//   auto spFactory = CNoticeClientFactory_Local::Create(pLocalServer);   // host side
//   CNoticeClient* pClient = spFactory->CreateNoticeClient(pClientPool); // client's thread
//   pClient->SendNoticeToServer(notice);
//   pClient->ReadAllNotices(nullptr, nullptr, nRead);                    // once per client tick
//   pClient->Destroy();
#pragma once

#include <memory>

#include "virizorave/notices/CNoticeConnection_Local.h"
#include "virizorave/notices/CNoticeEnds.h"
#include "ztcommon/ZTClock.h"

class CNoticeServer_Local;

class CNoticeClient_Local : public CNoticeClient {
 public:
  // A new client in the replication memory pool, linked to the server, or null; a failed link
  // leaves the server as it was, except that a server end that had been linked is now broken off.
  // rClock times the waits of the server sending into the client's full incoming stream.
  static CNoticeClient_Local* Create(CKeltorPool* pPool, CNoticeServer_Local* pNoticeServer,
                                     const zt::IClock& rClock = zt::SteadyClock::Get());

  // Confirms the link Create made; the arguments are not used.
  bool ConnectToServer(CKeltorValue* kvClient, CKVString* kvPocketID) override;
  bool DisconnectFromServer(bool bIdle) override;
  CNoticeConnection* GetConnectionToServer() override { return &m_objConnectionToServer; }
  // Nothing to do in process: the notice is not sent.
  bool IdleDisconnect(CNotice& rDisconnectNotice) override;
  bool IsRemote() override { return false; }

 protected:
  ~CNoticeClient_Local() override;

 private:
  explicit CNoticeClient_Local(const zt::IClock& rClock) : m_objConnectionToServer(rClock) {}

  CNoticeConnection_Local m_objConnectionToServer;
};

// Makes local clients of one local server; the server must outlive the factory's clients.
class CNoticeClientFactory_Local : public CNoticeClientFactory {
 public:
  // Empty on a null server.
  static std::shared_ptr<CNoticeClientFactory_Local> Create(CNoticeServer_Local* pNoticeServer);
  explicit CNoticeClientFactory_Local(CNoticeServer_Local* pNoticeServer) : m_pNoticeServer(pNoticeServer) {}

  CNoticeClient* CreateNoticeClient(CKeltorPool* pPool) override;

 private:
  CNoticeServer_Local* m_pNoticeServer;
};
