#include "virizorave/modules/CXMLEltParse_PlatformFilter.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CXMLEltParse.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"

bool XMLPlatformListNames(std::string_view svList, std::string_view svPlatform) {
  std::size_t nStart = 0;
  while (true) {
    const std::size_t nComma = svList.find(',', nStart);
    if (svList.substr(nStart, nComma == std::string_view::npos ? std::string_view::npos : nComma - nStart) ==
        svPlatform)
      return true;
    if (nComma == std::string_view::npos) return false;
    nStart = nComma + 1;
  }
}

bool XMLPlatformFilterAdmits(const CXMLEltParse& rParser, std::string_view svList, bool& rbAdmitted,
                             const zt::LogSite& site) {
  rbAdmitted = true;
  if (svList.empty()) return true;
  CKeltorPool* pPool = rParser.GetPool();
  if (!zt_Checked(pPool != nullptr, &zt_LogIsNull, "pPool", site)) return false;
  const char* szPlatform = CKVString::CStr(pPool->GetPlatformString());
  rbAdmitted = szPlatform && XMLPlatformListNames(svList, szPlatform);
  return true;
}
