#include "ztcommon/CInt.h"
#include "ztcommon/CIntText.h"
#include "ztcommon/ZTLogSources.h"

bool CInt64::ToString(int64_t nValue, CZTString& rOut) {
  if (!zt_IntToText(nValue, rOut)) {
    ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_ERROR, "Couldn't convert %lld to a string.",
              static_cast<long long>(nValue));
    rOut.clear();
    return false;
  }
  return true;
}

bool CInt64::FromString(const CZTString& strValue, int64_t& rOut) {
  if (!ZT_CHECK_AS(strValue.length(), "rStrValue.length()")) {
    rOut = 0;
    return false;
  }
  if (strValue == kMinKeyword) {
    rOut = INT64_MIN;
    return true;
  }
  if (strValue == kMaxKeyword) {
    rOut = INT64_MAX;
    return true;
  }
  if (!zt_TextToInt(strValue, rOut)) {
    ZT_LOG(g_LogSrc_ZTCommon, ZT_LOG_ERROR, "Couldn't cast '%s' to an int64",
              strValue.c_str());
    rOut = 0;
    return false;
  }
  return true;
}
