#include "virizorave/notices/CKeltorInterface_NoticeServer.h"

CKeltorInterface::CRegData& CKeltorInterface_NoticeServer::GetStaticRegData() {
  static CKeltorInterface::CRegData s_regData("NoticeServer");
  return s_regData;
}
