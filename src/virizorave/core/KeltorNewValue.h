// A new value of one type from a pool, with the reports every Create makes on the way:
//
//   KeltorPtr<CKVFloat> lvFloat = KV_NEW_POOL_VALUE(CKVFloat, lpObjPool);
//   if (lvFloat) lvFloat->m_fValue = fValue;
//   return lvFloat;
//
// Both reports carry the caller's function and file names, so a log reads as if Create had made the
// value itself.
#pragma once

#include <cstdint>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace keltor {

// A null pool is reported as handed in (as szPoolExpr) and answers null; a failed allocation logs
// "Failed to allocate a keltor value." and answers null.
template <typename T>
KeltorPtr<T> NewPoolValue(CKeltorPool* pPool, const char* szPoolExpr, const zt::LogSite& site = zt::LogSite()) {
  if (!zt_Checked(pPool != nullptr, &zt_LogHandedInNull, szPoolExpr, site)) return nullptr;
  KeltorPtr<T> lvValue = pPool->template CreateValue<T>();
  if (!lvValue) ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Failed to allocate a keltor value.");
  return lvValue;
}

}  // namespace keltor

#define KV_NEW_POOL_VALUE(T, pool) keltor::NewPoolValue<T>((pool), #pool)
