// CKeltorInterface_NoticeServer ("NoticeServer"): how a notice server reaches the game server it
// serves. The game server's interface value carries it; transports look it up on that value and
// report the life of each client link through it, the application instances hook servers up and
// unhook them. Every operation takes the carrying value first; what a false answer does is up to
// the caller.
//
//   auto* pListener = kvServer->GetInterface<CKeltorInterface_NoticeServer>();
//   if (pListener && !pListener->NotifyConnectionClosed(kvServer, this, pConnection)) ...
//
// The kind's ID is -1 until the library registers it, after the value interface kinds.
#pragma once

#include "virizorave/core/CKeltorInterface.h"

class CKeltorValue;
class CKVString;
class CNoticeConnection;
class CNoticeServer;

class CKeltorInterface_NoticeServer : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual bool HookupNoticeServer(CKeltorValue* kvValue, CNoticeServer* pNoticeServer, CKVString* kvPocketID) = 0;
  virtual bool UnhookNoticeServer(CKeltorValue* kvValue, CNoticeServer* pNoticeServer) = 0;
  virtual bool NotifyConnectionEstablished(CKeltorValue* kvValue, CNoticeServer* pNoticeServer,
                                           CNoticeConnection* pConnection) = 0;
  virtual bool NotifyConnectionReestablished(CKeltorValue* kvValue, CNoticeServer* pNoticeServer,
                                             CNoticeConnection* pConnection) = 0;
  virtual bool NotifyConnectionLost(CKeltorValue* kvValue, CNoticeServer* pNoticeServer,
                                    CNoticeConnection* pConnection) = 0;
  virtual bool NotifyConnectionClosed(CKeltorValue* kvValue, CNoticeServer* pNoticeServer,
                                      CNoticeConnection* pConnection) = 0;
};
