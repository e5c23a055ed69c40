#include "virizorave/core/CListSet.h"

#include "ztcommon/ZTLog.h"

namespace keltor::listset {

void ReportEltArrayFailed(const char* szEltName) {
  if (!GetVerificationLogSource().Admits(ZT_LOG_ERROR)) return;
  const CZTString strFunction = StringPrintf("CListSetHeapAllocator<%s>::AllocEltArray", szEltName);
  zt_LogCreationFailed("arrElts", zt::LogSite(strFunction.c_str(), "CListSet", 42));
}

}  // namespace keltor::listset
