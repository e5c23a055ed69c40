#include "virizorave/notices/CKeltorInterface_NoticeClient.h"

CKeltorInterface::CRegData& CKeltorInterface_NoticeClient::GetStaticRegData() {
  static CKeltorInterface::CRegData s_regData("NoticeClient");
  return s_regData;
}
