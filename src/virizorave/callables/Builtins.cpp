#include "virizorave/callables/Builtins.h"

#include <climits>
#include <cmath>

#include "virizorave/values/CKVBool.h"
#include "virizorave/values/CKVDateTime.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/values/CKVTimeDuration.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/containers/CKVIndexedList.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CModuleRef.h"
#include "virizorave/query/CKVQueryInst_FlattenSet.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/values/KeltorNumberFormat.h"
#include "ztcommon/CMemPool.h"

namespace keltor::builtins {

namespace {

// A string argument of a built-in: it must already be a string value, nothing converts to one, and
// a refusal is answered without a check report. A type of this file's own, so that the argument
// converters instantiated for it here never stand in for those of the general rule elsewhere.
struct StringArg {
  KeltorPtr<CKVString> lvString;
};

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, StringArg& rOut) {
  if (!ZT_CHECK_HANDED_IN(lvArg)) return nullptr;
  CKVString* lvString = KeltorCast<CKVString>(lvArg);
  if (!lvString)
    return CKVError::CreateF(lvArg->GetPool(), "%s not the correct type of value.", lvArg->ToSafeDebugCStr());
  rOut.lvString = lvString;
  return KeltorPtr<CKeltorValue>(lvString);
}

// Check reports name the built-in as "keltor::builtins::<function>" in the file "Builtins".
void Report(ZTCheckReporter pfnReporter, const char* szExpr, const zt::LogSite& site = zt::LogSite()) {
  if (!GetVerificationLogSource().Admits(ZT_LOG_ERROR)) return;
  const CZTString strFunction = StringPrintf("keltor::builtins::%s", site.FunctionName().szText);
  pfnReporter(szExpr, zt::LogSite(strFunction.c_str(), "Builtins", site.Line()));
}
#define BI_CHECK_POOL()                      \
  if (!pPool) {                              \
    Report(&zt_LogHandedInNull, "pPool");  \
    return nullptr;                          \
  }

void LogFailure(const char* szExpr, const CKeltorValue* lvFailure, const zt::LogSite& site = zt::LogSite()) {
  keltor::LogErrorValue(g_LogSrc_KeltorVerification, szExpr, lvFailure, site.InFile("Builtins"));
}

template <typename TFn>
KeltorValuePtr FloatQuery1(CKeltorPool* pPool, const CKeltorArray& rArrArgs, const zt::LogSite& site, TFn fn) {
  if (!pPool) {
    Report(&zt_LogHandedInNull, "pPool", site);
    return nullptr;
  }
  float fX = 0.0f;
  KeltorValuePtr lvArgsResult = KV_ConvertArgs(rArrArgs, fX);
  if (KeltorIsFailure(lvArgsResult)) {
    LogFailure("lvArgsResult", lvArgsResult.get(), site);
    return lvArgsResult;
  }
  return CKVFloat::Create(rArrArgs.GetPool(), fn(fX));
}

// The float widened to double for the C library and the result rounded back.
#define BI_DEFINE_MATH(Name, Expr)                                                                  \
  KeltorValuePtr Name##Impl(CKeltorPool* pPool, const CKeltorArray& rArrArgs, const zt::LogSite& site) { \
    return FloatQuery1(pPool, rArrArgs, site, [](float x) { return Expr; });                  \
  }
BI_DEFINE_MATH(Abs, std::fabs(x))
BI_DEFINE_MATH(Acos, static_cast<float>(std::acos(static_cast<double>(x))))
BI_DEFINE_MATH(Asin, static_cast<float>(std::asin(static_cast<double>(x))))
BI_DEFINE_MATH(Atan, static_cast<float>(std::atan(static_cast<double>(x))))
BI_DEFINE_MATH(Ceil, static_cast<float>(std::ceil(static_cast<double>(x))))
BI_DEFINE_MATH(Cos, static_cast<float>(std::cos(static_cast<double>(x))))
BI_DEFINE_MATH(Floor, static_cast<float>(std::floor(static_cast<double>(x))))
BI_DEFINE_MATH(Sin, static_cast<float>(std::sin(static_cast<double>(x))))
BI_DEFINE_MATH(Sqrt, static_cast<float>(std::sqrt(static_cast<double>(x))))
BI_DEFINE_MATH(Tan, static_cast<float>(std::tan(static_cast<double>(x))))
// In single precision, multiplying first.
constexpr float kPi = 3.14159274f;
BI_DEFINE_MATH(RadiansToDegrees, (x * 180.0f) / kPi)
BI_DEFINE_MATH(DegreesToRadians, (x * kPi) / 180.0f)
#undef BI_DEFINE_MATH

KeltorValuePtr ChangeCase(CKeltorPool* pPool, const CKeltorArray& rArrArgs, bool bUpper, const zt::LogSite& site) {
  if (!pPool) {
    Report(&zt_LogHandedInNull, "pPool", site);
    return nullptr;
  }
  StringArg objString;
  int32_t nStart = 0;
  int32_t nEnd = -1;
  KeltorValuePtr lvArgsResult;
  switch (rArrArgs.GetSize()) {
    case 1: lvArgsResult = KV_ConvertArgs(rArrArgs, objString); break;
    case 2: lvArgsResult = KV_ConvertArgs(rArrArgs, objString, nStart); break;
    case 3: lvArgsResult = KV_ConvertArgs(rArrArgs, objString, nStart, nEnd); break;
    default: return pPool->CreateError("Takes either 1, 2, or 3 arguments (string, start index, and end index)");
  }
  if (KeltorIsFailure(lvArgsResult)) {
    LogFailure("lvArgsResult", lvArgsResult.get(), site);
    return lvArgsResult;
  }
  if (!objString.lvString) {
    Report(&zt_LogIsNull, "lvString", site);
    return nullptr;
  }
  return objString.lvString->Builtin_ChangeCase(bUpper, nStart, nEnd);
}

using PFNumberQuery = KeltorValuePtr (*)(CKeltorPool*, CKeltorValue*, const CKeltorArray&);

KeltorValuePtr ForwardToNumberQuery(CKeltorPool* pPool, const CKeltorArray& rArrArgs, PFNumberQuery pfQuery,
                                    const char* szUsage, const zt::LogSite& site) {
  if (!pPool) {
    Report(&zt_LogHandedInNull, "pPool", site);
    return nullptr;
  }
  if (rArrArgs.GetSize() < 1) {
    Report(&zt_LogIsFalse, "rArrArgs.GetSize() >= 1", site);
    return pPool->CreateError("Usage: %s", szUsage);
  }
  CKeltorArray arrRest(pPool, rArrArgs.GetSize() - 1);
  for (int32_t i = 1; i < rArrArgs.GetSize(); ++i) arrRest[i - 1] = rArrArgs[i];
  return pfQuery(pPool, rArrArgs[0].get(), arrRest);
}

// Durations are counted in microseconds; the product wraps rather than overflows.
template <typename TCount>
KeltorValuePtr DurationQuery(CKeltorPool* pPool, const CKeltorArray& rArrArgs, int64_t n64MicrosPerUnit,
                             const zt::LogSite& site) {
  if (!pPool) {
    Report(&zt_LogHandedInNull, "pPool", site);
    return nullptr;
  }
  TCount nCount = 0;
  KeltorValuePtr lvArgsResult = KV_ConvertArgs(rArrArgs, nCount);
  if (KeltorIsFailure(lvArgsResult)) {
    LogFailure("lvArgsResult", lvArgsResult.get(), site);
    return lvArgsResult;
  }
  const uint64_t nMicros = static_cast<uint64_t>(static_cast<int64_t>(nCount)) * static_cast<uint64_t>(n64MicrosPerUnit);
  return CKVTimeDuration::Create(rArrArgs.GetPool(), static_cast<int64_t>(nMicros));
}

KeltorValuePtr ClockMethod(CKeltorPool* pPool, const CKeltorArray& rArrArgs, bool bLocal, const zt::LogSite& site) {
  if (!pPool) {
    Report(&zt_LogHandedInNull, "pPool", site);
    return nullptr;
  }
  if (rArrArgs.GetSize() != 0) {
    Report(&zt_LogIsFalse, "rArrArgs.GetSize() == 0", site);
    return pPool->CreateError(bLocal ? "%d is too many arguments.  Usage: localTime()"
                                     : "%d is too many arguments.  Usage: universalTime()",
                              rArrArgs.GetSize());
  }
  return bLocal ? CKVDateTime::CreateLocalTime(pPool) : CKVDateTime::CreateUniversalTime(pPool);
}

KeltorValuePtr Helper_log(CKeltorPool* pPool, const CKeltorArray& rArrArgs, const char* szPrefix, int32_t nLevel,
                          const zt::LogSite& site) {
  if (!pPool) {
    Report(&zt_LogHandedInNull, "pPool", site);
    return nullptr;
  }
  CZTString strText;
  for (int32_t nArg = 0; nArg < rArrArgs.GetSize(); ++nArg) {
    CKeltorValue* lvArg = rArrArgs[nArg].get();
    if (!lvArg) {
      Report(&zt_LogHandedInNull, "rArrArgs[nArg]", site);
      return nullptr;
    }
    KeltorPtr<CKVString> lvString = lvArg->GetStringValue();
    if (!lvString) return pPool->CreateError("Couldn't convert %s to a string.", lvArg->ToSafeDebugCStr());
    strText += lvString->GetChars();
  }
  if (g_LogSrc_Virizorave.Admits(nLevel)) {
    if (*szPrefix)
      ZT_LOG(g_LogSrc_Virizorave, nLevel, "%s: %s", szPrefix, strText.c_str());
    else
      ZT_LOG(g_LogSrc_Virizorave, nLevel, "%s", strText.c_str());
  }
  return KeltorValuePtr(pPool->GetNull());
}

// quit's exit code: 0 unless exactly one argument is given. A conversion failure is the result.
KeltorValuePtr QuitExitCode(const CKeltorArray& rArrArgs, int32_t& rnExitCode, const zt::LogSite& site) {
  rnExitCode = 0;
  if (rArrArgs.GetSize() != 1) return nullptr;
  KeltorValuePtr lvArgResult = rArrArgs[0] ? KV_ConvertArg(rArrArgs[0].get(), rnExitCode) : nullptr;
  if (!KeltorIsFailure(lvArgResult)) return nullptr;
  LogFailure("lvArgResult", lvArgResult.get(), site);
  return lvArgResult ? lvArgResult : KeltorValuePtr(CKVError::CreateF(rArrArgs.GetPool(), "No exit code given."));
}

KeltorValuePtr RequestQuit(CKeltorPool* pPool, int32_t nExitCode, const zt::LogSite& site) {
  if (!pPool->RequestQuit(nExitCode)) {
    Report(&zt_LogCallFailed, "pPool->RequestQuit(nExitCode)", site);
    return nullptr;
  }
  return KeltorValuePtr(pPool->GetNull());
}

// The single string argument of the test methods; a failure is the result.
KeltorValuePtr TestName(const CKeltorArray& rArrArgs, KeltorPtr<CKVString>& rlvName, const zt::LogSite& site) {
  StringArg objName;
  KeltorValuePtr lvArgsResult = KV_ConvertArgs(rArrArgs, objName);
  rlvName = objName.lvString;
  if (!KeltorIsFailure(lvArgsResult)) return nullptr;
  LogFailure("lvArgsResult", lvArgsResult.get(), site);
  return lvArgsResult;
}

}  // namespace

#define BI_DEFINE(Name) \
  KeltorValuePtr Name(CKeltorPool* pPool, CKeltorValue*, [[maybe_unused]] const CKeltorArray& rArrArgs)

BI_DEFINE(Query_abs) { return AbsImpl(pPool, rArrArgs, zt::LogSite()); }
BI_DEFINE(Query_acos) { return AcosImpl(pPool, rArrArgs, zt::LogSite()); }
BI_DEFINE(Query_asin) { return AsinImpl(pPool, rArrArgs, zt::LogSite()); }
BI_DEFINE(Query_atan) { return AtanImpl(pPool, rArrArgs, zt::LogSite()); }
BI_DEFINE(Query_ceil) { return CeilImpl(pPool, rArrArgs, zt::LogSite()); }
BI_DEFINE(Query_cos) { return CosImpl(pPool, rArrArgs, zt::LogSite()); }
BI_DEFINE(Query_floor) { return FloorImpl(pPool, rArrArgs, zt::LogSite()); }
BI_DEFINE(Query_sin) { return SinImpl(pPool, rArrArgs, zt::LogSite()); }
BI_DEFINE(Query_sqrt) { return SqrtImpl(pPool, rArrArgs, zt::LogSite()); }
BI_DEFINE(Query_tan) { return TanImpl(pPool, rArrArgs, zt::LogSite()); }
BI_DEFINE(Query_radiansToDegrees) { return RadiansToDegreesImpl(pPool, rArrArgs, zt::LogSite()); }
BI_DEFINE(Query_degreesToRadians) { return DegreesToRadiansImpl(pPool, rArrArgs, zt::LogSite()); }

BI_DEFINE(Query_atan2) {
  BI_CHECK_POOL()
  float fY = 0.0f;
  float fX = 0.0f;
  KeltorValuePtr lvArgsResult = KV_ConvertArgs(rArrArgs, fY, fX);
  if (KeltorIsFailure(lvArgsResult)) {
    LogFailure("lvArgsResult", lvArgsResult.get());
    return lvArgsResult;
  }
  return CKVFloat::Create(rArrArgs.GetPool(),
                          static_cast<float>(std::atan2(static_cast<double>(fY), static_cast<double>(fX))));
}

BI_DEFINE(Query_clamp) {
  BI_CHECK_POOL()
  if (rArrArgs.GetSize() != 3) {
    Report(&zt_LogIsFalse, "rArrArgs.GetSize() == 3");
    return KeltorValuePtr(pPool->GetNotImplemented());
  }
  static constexpr const char* s_aszArgs[] = {"rArrArgs[0]", "rArrArgs[1]", "rArrArgs[2]"};
  for (int32_t i = 0; i < 3; ++i) {
    if (!rArrArgs[i]) {
      Report(&zt_LogIsNull, s_aszArgs[i]);
      return nullptr;
    }
  }
  const KeltorValuePtr& lvValue = rArrArgs[0];
  const KeltorValuePtr& lvLow = rArrArgs[1];
  const KeltorValuePtr& lvHigh = rArrArgs[2];

  KeltorValuePtr lvBoolLeft(lvValue->LessThan(lvLow.get()));
  if (KeltorIsFailure(lvBoolLeft)) {
    LogFailure("lvBoolLeft", lvBoolLeft.get());
    return lvBoolLeft;
  }
  KeltorPtr<CKVBool> lvIsBelow = lvBoolLeft->ToBoolValue();
  if (!lvIsBelow) return pPool->CreateError("Couldn't convert %s to a bool.", lvBoolLeft->ToSafeDebugCStr());
  if (lvIsBelow->GetValue()) return lvLow;

  KeltorValuePtr lvBoolRight(lvValue->GreaterThan(lvHigh.get()));
  if (KeltorIsFailure(lvBoolRight)) {
    LogFailure("lvBoolRight", lvBoolRight.get());
    return lvBoolRight;
  }
  KeltorPtr<CKVBool> lvIsAbove = lvBoolRight->ToBoolValue();
  if (!lvIsAbove) return pPool->CreateError("Couldn't convert %s to a bool.", lvBoolRight->ToSafeDebugCStr());
  return lvIsAbove->GetValue() ? lvHigh : lvValue;
}

BI_DEFINE(Query_nextPow2) {
  BI_CHECK_POOL()
  int32_t n = 0;
  KeltorValuePtr lvArgsResult = KV_ConvertArgs(rArrArgs, n);
  if (KeltorIsFailure(lvArgsResult)) {
    LogFailure("lvArgsResult", lvArgsResult.get());
    return lvArgsResult;
  }
  // No power of two that an int holds reaches beyond 2^30; doubling towards one would never end.
  constexpr int32_t kLargestPow2 = 1 << 30;
  if (n > kLargestPow2)
    return pPool->CreateError("nextPow2(%d): no power of two at least that large fits an int.", n);
  int32_t nResult = 0;
  if (n > 0) {
    nResult = 1;
    while (nResult < n) nResult *= 2;
  }
  return CKVInt::Create(rArrArgs.GetPool(), nResult);
}

BI_DEFINE(Query_toUpper) { return ChangeCase(pPool, rArrArgs, true, zt::LogSite()); }
BI_DEFINE(Query_toLower) { return ChangeCase(pPool, rArrArgs, false, zt::LogSite()); }

BI_DEFINE(Query_formatNumber) {
  return ForwardToNumberQuery(pPool, rArrArgs, &keltor::Query_formatNumber,
                              "formatNumber(number, numDecimals=0, useCommas=false)", zt::LogSite());
}
BI_DEFINE(Query_formatCents) {
  return ForwardToNumberQuery(pPool, rArrArgs, &keltor::Query_formatCents, "formatCents(number)", zt::LogSite());
}

BI_DEFINE(Query_hours) { return DurationQuery<int32_t>(pPool, rArrArgs, INT64_C(3600000000), zt::LogSite()); }
BI_DEFINE(Query_minutes) { return DurationQuery<int32_t>(pPool, rArrArgs, INT64_C(60000000), zt::LogSite()); }
BI_DEFINE(Query_seconds) { return DurationQuery<int32_t>(pPool, rArrArgs, INT64_C(1000000), zt::LogSite()); }
BI_DEFINE(Query_milliseconds) { return DurationQuery<int64_t>(pPool, rArrArgs, INT64_C(1000), zt::LogSite()); }
BI_DEFINE(Query_microseconds) { return DurationQuery<int64_t>(pPool, rArrArgs, INT64_C(1), zt::LogSite()); }

BI_DEFINE(Method_getAvailableModuleNames) {
  BI_CHECK_POOL()
  if (rArrArgs.GetSize() != 0) {
    Report(&zt_LogIsFalse, "rArrArgs.GetSize() == 0");
    return pPool->CreateError("%d is too many arguments.  Usage: getAvailableModuleNames()", rArrArgs.GetSize());
  }
  CModuleManager* pModuleManager = pPool->GetModuleManager();
  if (!pModuleManager) {
    Report(&zt_LogIsNull, "pModuleManager");
    return nullptr;
  }
  std::vector<CModuleRef> vecAllModules;
  if (!pModuleManager->GetAllModules(vecAllModules)) {
    Report(&zt_LogCallFailed, "pModuleManager->GetAllModules(vecAllModules)");
    return nullptr;
  }
  KeltorPtr<CKVIndexedList> lvList = CKVIndexedList::Create(pPool);
  for (const CModuleRef& rModuleRef : vecAllModules) {
    if (rModuleRef.GetFullName()) lvList->AppendListItemImpl(rModuleRef.GetFullName());
  }
  return lvList;
}

BI_DEFINE(Method_localTime) { return ClockMethod(pPool, rArrArgs, true, zt::LogSite()); }
BI_DEFINE(Method_universalTime) { return ClockMethod(pPool, rArrArgs, false, zt::LogSite()); }

BI_DEFINE(Method_logInfo) { return Helper_log(pPool, rArrArgs, "", ZT_LOG_INFO, zt::LogSite()); }
BI_DEFINE(Method_logWarn) { return Helper_log(pPool, rArrArgs, "", ZT_LOG_WARN, zt::LogSite()); }
BI_DEFINE(Method_logError) { return Helper_log(pPool, rArrArgs, "", ZT_LOG_ERROR, zt::LogSite()); }
BI_DEFINE(Method_testLog) { return Helper_log(pPool, rArrArgs, kTestPrefix, ZT_LOG_INFO, zt::LogSite()); }

BI_DEFINE(Method_quit) {
  int32_t nExitCode = 0;
  if (KeltorValuePtr lvFailure = QuitExitCode(rArrArgs, nExitCode, zt::LogSite())) return lvFailure;
  BI_CHECK_POOL()
  return RequestQuit(pPool, nExitCode, zt::LogSite());
}

BI_DEFINE(Method_testQuit) {
  BI_CHECK_POOL()
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%s: Quitting", kTestPrefix);
  int32_t nExitCode = 0;
  if (KeltorValuePtr lvFailure = QuitExitCode(rArrArgs, nExitCode, zt::LogSite())) return lvFailure;
  return RequestQuit(pPool, nExitCode, zt::LogSite());
}

BI_DEFINE(Method_testStartupComplete) {
  BI_CHECK_POOL()
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%s: Startup Complete", kTestPrefix);
  return KeltorValuePtr(pPool->GetNull());
}

BI_DEFINE(Method_testCollectStats) {
  BI_CHECK_POOL()
  KeltorPtr<CKVString> lvName;
  if (KeltorValuePtr lvFailure = TestName(rArrArgs, lvName, zt::LogSite())) return lvFailure;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%s: Stats(%s)", kTestPrefix, lvName->GetChars());
  CMemPool::OutputStatsForAllHeaps();
  return KeltorValuePtr(pPool->GetNull());
}

BI_DEFINE(Method_testPass) {
  BI_CHECK_POOL()
  KeltorPtr<CKVString> lvName;
  if (KeltorValuePtr lvFailure = TestName(rArrArgs, lvName, zt::LogSite())) return lvFailure;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%s: Test(%s): PASSED", kTestPrefix, lvName->GetChars());
  return KeltorValuePtr(pPool->GetNull());
}

BI_DEFINE(Method_testFail) {
  BI_CHECK_POOL()
  KeltorPtr<CKVString> lvName;
  if (KeltorValuePtr lvFailure = TestName(rArrArgs, lvName, zt::LogSite())) return lvFailure;
  // A failed test is news, not an engine error.
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%s: Test(%s): FAILED", kTestPrefix, lvName->GetChars());
  return KeltorValuePtr(pPool->GetNull());
}

#undef BI_DEFINE

bool RegisterBuiltins(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return false;
  struct CEntry {
    const char* szName;
    PFKeltorCall pfCall;
  };
  static constexpr CEntry s_arrQueries[] = {
      {"abs", &Query_abs},
      {"acos", &Query_acos},
      {"asin", &Query_asin},
      {"atan", &Query_atan},
      {"atan2", &Query_atan2},
      {"ceil", &Query_ceil},
      {"clamp", &Query_clamp},
      {"cos", &Query_cos},
      {"floor", &Query_floor},
      {"sin", &Query_sin},
      {"sqrt", &Query_sqrt},
      {"tan", &Query_tan},
      {"radiansToDegrees", &Query_radiansToDegrees},
      {"degreesToRadians", &Query_degreesToRadians},
      {"nextPow2", &Query_nextPow2},
      {"toUpper", &Query_toUpper},
      {"toLower", &Query_toLower},
      {"formatNumber", &Query_formatNumber},
      {"formatCents", &Query_formatCents},
      {"hours", &Query_hours},
      {"minutes", &Query_minutes},
      {"seconds", &Query_seconds},
      {"milliseconds", &Query_milliseconds},
      {"microseconds", &Query_microseconds},
  };
  // The live set queries "flattenSet", "range", "sum", "union" and "uniqueSet" join this list with
  // their query-instance classes.
  static constexpr CEntry s_arrMethods[] = {
      {"getAvailableModuleNames", &Method_getAvailableModuleNames},
      {"localTime", &Method_localTime},
      {"universalTime", &Method_universalTime},
      {"log", &Method_logInfo},
      {"logInfo", &Method_logInfo},
      {"logWarn", &Method_logWarn},
      {"logError", &Method_logError},
      {"quit", &Method_quit},
      {"testLog", &Method_testLog},
      {"testStartupComplete", &Method_testStartupComplete},
      {"testCollectStats", &Method_testCollectStats},
      {"testQuit", &Method_testQuit},
      {"testPass", &Method_testPass},
      {"testFail", &Method_testFail},
  };
  for (const CEntry& rEntry : s_arrQueries) {
    if (!pPool->AddBuiltinQuery(rEntry.szName, rEntry.pfCall)) {
      zt_LogCallFailed(StringPrintf("AddBuiltinQuery(\"%s\", ...)", rEntry.szName).c_str());
      return false;
    }
  }
  // The live set queries: flattenSet
  if (!pPool->AddBuiltinQuery("flattenSet", &CKVQueryInst_FlattenSet::CreateQuery)) {
    zt_LogCallFailed("AddBuiltinQuery(\"flattenSet\", ...)");
    return false;
  }
  for (const CEntry& rEntry : s_arrMethods) {
    if (!pPool->AddBuiltinMethod(rEntry.szName, rEntry.pfCall)) {
      zt_LogCallFailed(StringPrintf("AddBuiltinMethod(\"%s\", ...)", rEntry.szName).c_str());
      return false;
    }
  }
  return true;
}

}  // namespace keltor::builtins
