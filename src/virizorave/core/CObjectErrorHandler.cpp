#include "virizorave/core/CObjectErrorHandler.h"

#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

constexpr zt::LogSiteName kHandleErrorSite{"CObjectErrorHandler::HandleError", "CObjectErrorHandler"};

const char* TextOf(const KeltorPtr<CKVString>& lvString) {
  const char* sz = CKVString::CStr(lvString.get());
  return sz ? sz : "";
}

}  // namespace

void CObjectErrorHandler::HandleError(const CObjectError& rError) {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) return;
  CZTString strText = rError.strKind;
  if (rError.lvFile) {
    strText += " in file ";
    strText += TextOf(rError.lvFile);
  }
  const char* szMessage = TextOf(rError.lvMessage);
  // Without a file, a line or column would point nowhere: they are not shown.
  if (!rError.lvFile || rError.nLine < 0) {
    zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, kHandleErrorSite, "%s: %s", strText.c_str(), szMessage);
  } else if (rError.nColumn < 0) {
    zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, kHandleErrorSite, "%s near line %d: %s", strText.c_str(),
           rError.nLine, szMessage);
  } else {
    zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, kHandleErrorSite, "%s near (%d, %d): %s", strText.c_str(),
           rError.nLine, rError.nColumn, szMessage);
  }
}

void CObjectErrorHandler::ReportError(const CObjectError& rError) {
  ++m_nErrorCount;
  HandleError(rError);
}
