// CApp_ServerTCP: the game server application that serves its clients over TCP. Its notice server
// is a CNoticeServer_Network listening on the address given at creation; the game hooks it up (and
// so starts it) and unhooks it. Each Update copies the address the server really listens on, so
// that the host sees the bound port also when it asked for port 0.
//
//   CApp_ServerTCP app(pPool, kvGameServer, CNetAddress("127.0.0.1", 0), "pocket-7");
//   app.InitNoticeServer();          // the game starts listening
//   app.Update();
//   std::string strAddress;
//   app.GetServerAddress(strAddress);   // "127.0.0.1:41234"
//   app.CleanupNoticeServer();
#pragma once

#include <string>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/net/CNetAddress.h"
#include "ztcommon/IntrusivePtr.h"
#include "ztcommon/ZTClock.h"

class CKeltorPool;
class CKeltorValue;
class CNoticeServer_Network;

// Seam: the game server application it extends (engine context, module loading, the runnable's
// interface value, pocket id and the host's snapshot) does not exist yet, so this class is handed
// the engine context, the game's "NoticeServer" value and the pocket id directly.
class CApp_ServerTCP {
 public:
  CApp_ServerTCP(CKeltorPool* pPool, CKeltorValue* kvRunnable, const CNetAddress& rListenAddress,
                 std::string strPocketID, const zt::IClock& rClock = zt::SteadyClock::Get());
  // Destroys a notice server still there, without unhooking it.
  ~CApp_ServerTCP();
  CApp_ServerTCP(const CApp_ServerTCP&) = delete;
  CApp_ServerTCP& operator=(const CApp_ServerTCP&) = delete;

  // "%s:%d" of the listen address.
  bool GetServerAddress(std::string& rStrAddress) const;
  // Creates the notice server and has the game hook it up; the game starts it listening.
  bool InitNoticeServer();
  // Has the game unhook the notice server, then destroys it; true without one.
  bool CleanupNoticeServer();
  // Takes over the address the notice server listens on.
  void Update();

  CNoticeServer_Network* GetNoticeServer() const { return m_pNoticeServer; }

 private:
  zt::IntrusivePtr<CKeltorPool> m_spPool;
  KeltorPtr<CKeltorValue> m_kvRunnable;
  std::string m_strPocketID;
  const zt::IClock& m_rClock;
  CNoticeServer_Network* m_pNoticeServer = nullptr;
  CNetAddress m_objListenAddress;
};
