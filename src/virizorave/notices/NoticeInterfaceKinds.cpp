#include "virizorave/notices/NoticeInterfaceKinds.h"

#include "virizorave/notices/CKeltorInterface_NoticeClient.h"
#include "virizorave/notices/CKeltorInterface_NoticeServer.h"
#include "ztcommon/ZTLog.h"

namespace {

struct NoticeInterfaceKind {
  CKeltorInterface::CRegData& (*pfGetRegData)();
  const char* szRegisterCall;  // the call's text in a failure report
  bool bOwned;                 // registered here, so unregistered here
};

NoticeInterfaceKind s_arrNoticeInterfaceKinds[] = {
    {&CKeltorInterface_NoticeServer::GetStaticRegData,
     "CKeltorInterface::CRegistrar::RegisterInterface(&CKeltorInterface_NoticeServer::GetStaticRegData())", false},
    {&CKeltorInterface_NoticeClient::GetStaticRegData,
     "CKeltorInterface::CRegistrar::RegisterInterface(&CKeltorInterface_NoticeClient::GetStaticRegData())", false},
};

}  // namespace

bool RegisterNoticeInterfaceKinds() {
  bool bResult = true;
  for (NoticeInterfaceKind& rKind : s_arrNoticeInterfaceKinds) {
    if (rKind.pfGetRegData().m_nID >= 0) continue;
    if (!CKeltorInterface::CRegistrar::RegisterInterface(&rKind.pfGetRegData())) {
      zt_LogCallFailed(rKind.szRegisterCall);
      bResult = false;
      continue;
    }
    rKind.bOwned = true;
  }
  return bResult;
}

bool UnregisterNoticeInterfaceKinds() {
  bool bResult = true;
  for (NoticeInterfaceKind& rKind : s_arrNoticeInterfaceKinds) {
    if (!rKind.bOwned) continue;
    bResult = CKeltorInterface::CRegistrar::UnregisterInterface(&rKind.pfGetRegData()) && bResult;
    rKind.bOwned = false;
  }
  return bResult;
}
