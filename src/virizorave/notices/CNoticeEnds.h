// The abstract ends of notice links that the transports implement: a server with a connection per
// client station, a client with one connection to its server, and the factory through which a game
// client makes its transport's client. Servers and clients live in the replication memory pool:
// a transport's Create places them there and Destroy gives the memory back.
#pragma once

#include <memory>

class CKeltorPool;
class CKeltorValue;
class CKVString;
class CNotice;
class CNoticeConnection;
class CNoticeStation;

class CNoticeServer {
 public:
  // Runs the destructor, then gives the memory back to the replication memory pool.
  virtual void Destroy();
  virtual bool StartListeningForClients(CKeltorValue* kvServer, CKVString* kvPocketID) = 0;
  virtual bool StopListeningForClients(CKeltorValue* kvServer) = 0;
  virtual CNoticeConnection* GetConnectionToClient(const std::shared_ptr<CNoticeStation>& spStation) = 0;
  virtual bool CloseClientConnection(CNoticeConnection* pConnection) = 0;
  virtual bool SendNoticeToClient(const std::shared_ptr<CNoticeStation>& spStation, CNotice& rNotice);
  virtual bool ReadAllNotices(int& rnCount) = 0;
  virtual bool HasClientConnections() = 0;
  virtual ~CNoticeServer() = default;

 protected:
  CNoticeServer() = default;
  CNoticeServer(const CNoticeServer&) = delete;
  CNoticeServer& operator=(const CNoticeServer&) = delete;
};

// Called after each datagram a client reads.
using PFNoticeReadCallback = bool (*)(void* pvUserData);

class CNoticeClient {
 public:
  virtual void Destroy();
  virtual bool ConnectToServer(CKeltorValue* kvClient, CKVString* kvPocketID) = 0;
  virtual bool DisconnectFromServer(bool bIdle) = 0;
  virtual CNoticeConnection* GetConnectionToServer() = 0;
  virtual bool SendNoticeToServer(CNotice& rNotice);
  // Sends the disconnect notice first.
  virtual bool IdleDisconnect(CNotice& rDisconnectNotice) = 0;
  virtual bool IsRemote() = 0;
  // rnCount counts every datagram handled, read successfully or not.
  virtual bool ReadAllNotices(PFNoticeReadCallback pfCallback, void* pvUserData, int& rnCount);
  virtual ~CNoticeClient() = default;

 protected:
  CNoticeClient() = default;
  CNoticeClient(const CNoticeClient&) = delete;
  CNoticeClient& operator=(const CNoticeClient&) = delete;
};

class CNoticeClientFactory {
 public:
  CNoticeClientFactory() = default;
  virtual ~CNoticeClientFactory() = default;
  CNoticeClientFactory(const CNoticeClientFactory&) = delete;
  CNoticeClientFactory& operator=(const CNoticeClientFactory&) = delete;

  // A new client of the factory's transport, or null.
  virtual CNoticeClient* CreateNoticeClient(CKeltorPool* pPool) = 0;
};
