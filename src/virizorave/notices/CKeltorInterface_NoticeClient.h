// CKeltorInterface_NoticeClient ("NoticeClient"): how a notice client reaches the game client it
// serves. The game client's interface value carries it; a remote transport reports the life of its
// link through it on the game client's own thread. Every operation takes the carrying value first.
//
//   auto* pListener = kvClient->GetInterface<CKeltorInterface_NoticeClient>();
//   if (pListener && !pListener->NotifyConnectionLost(kvClient, this, pConnection)) ...
//
// The kind's ID is -1 until the library registers it (RegisterNoticeInterfaceKinds).
#pragma once

#include "virizorave/core/CKeltorInterface.h"

class CKeltorValue;
class CNoticeClient;
class CNoticeConnection;

// Seam: the game client's own implementation arrives with the game client; only the transport's
// side of the contract lives here.
class CKeltorInterface_NoticeClient : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual bool NotifyConnectionLost(CKeltorValue* kvValue, CNoticeClient* pNoticeClient,
                                    CNoticeConnection* pConnection) = 0;
  virtual bool NotifyConnectionReestablished(CKeltorValue* kvValue, CNoticeClient* pNoticeClient,
                                             CNoticeConnection* pConnection) = 0;
  virtual bool NotifyConnectionClosed(CKeltorValue* kvValue, CNoticeClient* pNoticeClient,
                                      CNoticeConnection* pConnection) = 0;
  virtual bool NotifyConnectionIdle(CKeltorValue* kvValue, CNoticeClient* pNoticeClient,
                                    CNoticeConnection* pConnection) = 0;
};
