// The name space's work is split over several source files by job; every line it logs names the
// file "CNameSpace", as the name space's lines always have, whichever file the code sits in.
#pragma once

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

#define NS_SITE (::zt::LogSite().InFile("CNameSpace"))
#define NS_LOG(level, ...) ZT_LOG_AT(g_LogSrc_Virizorave, (level), NS_SITE, __VA_ARGS__)
#define NS_CHECK_AS(cond, exprText) ::zt_Checked(static_cast<bool>(cond), &::zt_LogIsFalse, (exprText), NS_SITE)
#define NS_CHECK(cond) NS_CHECK_AS(cond, #cond)
#define NS_CHECK_NOT_NULL_AS(ptr, exprText) ::zt_Checked((ptr) != nullptr, &::zt_LogIsNull, (exprText), NS_SITE)
#define NS_CHECK_NOT_NULL(ptr) NS_CHECK_NOT_NULL_AS(ptr, #ptr)
#define NS_CHECK_HANDED_IN(ptr) ::zt_Checked((ptr) != nullptr, &::zt_LogHandedInNull, #ptr, NS_SITE)
#define NS_CALL_FAILED(exprText) ::zt_LogCallFailed((exprText), NS_SITE)
#define NS_CREATION_FAILED(exprText) ::zt_LogCreationFailed((exprText), NS_SITE)
