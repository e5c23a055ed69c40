// Check forms that report under a given site rather than the calling function's: the engine
// context's parts live in their own classes and files, yet report under the names and files the
// engine context's lines have always carried.
//
//   constexpr zt::LogSiteName kAddPoolDataSite{"CKeltorPool::AddPoolData", "CKeltorPool_PoolData"};
//   if (!KELTOR_CHECK_HANDED_IN_AT(pPoolData, kAddPoolDataSite)) return false;  // "Handed in NULL pPoolData"
#pragma once

#include "ztcommon/ZTLog.h"

#define KELTOR_CHECK_AS_AT(cond, exprText, site) \
  ::zt_Checked(static_cast<bool>(cond), &::zt_LogIsFalse, (exprText), ::zt::LogSite(site))
#define KELTOR_CHECK_AT(cond, site) KELTOR_CHECK_AS_AT(cond, #cond, site)
#define KELTOR_CHECK_NOT_NULL_AS_AT(ptr, exprText, site) \
  ::zt_Checked((ptr) != nullptr, &::zt_LogIsNull, (exprText), ::zt::LogSite(site))
#define KELTOR_CHECK_NOT_NULL_AT(ptr, site) KELTOR_CHECK_NOT_NULL_AS_AT(ptr, #ptr, site)
#define KELTOR_CHECK_HANDED_IN_AT(ptr, site) \
  ::zt_Checked((ptr) != nullptr, &::zt_LogHandedInNull, #ptr, ::zt::LogSite(site))
