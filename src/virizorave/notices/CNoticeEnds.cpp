#include "virizorave/notices/CNoticeEnds.h"

#include "virizorave/notices/CNoticeConnection.h"
#include "virizorave/notices/ReplicationMemory.h"
#include "ztcommon/ZTLog.h"

void CNoticeServer::Destroy() {
  this->~CNoticeServer();
  keltor::ReplicationFree(this);
}

bool CNoticeServer::SendNoticeToClient(const std::shared_ptr<CNoticeStation>& spStation, CNotice& rNotice) {
  if (!ZT_CHECK_HANDED_IN(spStation)) return false;
  CNoticeConnection* pConnection = GetConnectionToClient(spStation);
  if (!ZT_CHECK_NOT_NULL(pConnection)) return false;
  if (!pConnection->SendNoticeToRemote(rNotice)) {
    zt_LogCallFailed("pConnection->SendNoticeToRemote(rNotice)");
    return false;
  }
  return true;
}

void CNoticeClient::Destroy() {
  this->~CNoticeClient();
  keltor::ReplicationFree(this);
}

bool CNoticeClient::SendNoticeToServer(CNotice& rNotice) {
  CNoticeConnection* pConnection = GetConnectionToServer();
  if (!ZT_CHECK_NOT_NULL(pConnection)) return false;
  if (!pConnection->SendNoticeToRemote(rNotice)) {
    zt_LogCallFailed("pConnection->SendNoticeToRemote(rNotice)");
    return false;
  }
  return true;
}

bool CNoticeClient::ReadAllNotices(PFNoticeReadCallback pfCallback, void* pvUserData, int& rnCount) {
  rnCount = 0;
  CNoticeConnection* pConnection = GetConnectionToServer();
  if (!ZT_CHECK_NOT_NULL(pConnection)) return false;
  CDoubleBufferedStream& rStream = pConnection->GetIncomingStream();
  while (rStream.GetReadableByteCount() > 0) {
    if (!pConnection->ReadNotice()) zt_LogCallFailed("pConnection->ReadNotice()");
    if (pfCallback && !pfCallback(pvUserData)) zt_LogCallFailed("pfCallback(pvUserData)");
    ++rnCount;
  }
  return true;
}
