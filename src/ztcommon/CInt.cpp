#include "ztcommon/CInt.h"

#include "ztcommon/CIntText.h"
#include "ztcommon/CStringStateParser.h"
#include "ztcommon/ZTLogSources.h"

bool CInt::ToString(int32_t nValue, CZTString& rOut) {
  if (!zt_IntToText(nValue, rOut)) {
    ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_ERROR, "Couldn't convert %d to a string.", nValue);
    rOut.clear();
    return false;
  }
  return true;
}

bool CInt::FromString(const CZTString& strValue, int32_t& rOut) {
  if (strValue == kMinKeyword) {
    rOut = INT32_MIN;
    return true;
  }
  if (strValue == kMaxKeyword) {
    rOut = INT32_MAX;
    return true;
  }
  if (!zt_TextToInt(strValue, rOut)) {
    ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_ERROR, "Couldn't cast '%s' to an int",
              strValue.c_str());
    rOut = 0;
    return false;
  }
  return true;
}

int32_t CInt::BeginsString(const CZTString& strValue) {
  if (strValue.empty()) return 0;
  if (strValue.compare(0, 7, kMinKeyword) == 0 || strValue.compare(0, 7, kMaxKeyword) == 0) return 7;
  return CStringStateParser(&GetIntStateTable()).TestString(strValue);
}

void CInt::GetOrdinalSuffix(CZTString& rOut, int32_t n) {
  const int32_t nRemainder = n % 100;  // keeps the sign of n
  if (nRemainder / 10 == 1) {
    rOut = "th";
    return;
  }
  switch (nRemainder % 10) {
    case 1: rOut = "st"; break;
    case 2: rOut = "nd"; break;
    case 3: rOut = "rd"; break;
    default: rOut = "th"; break;
  }
}
