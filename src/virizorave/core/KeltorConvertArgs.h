// Conversion of script-call arguments to native values, and the fallback constructor of types.
//
//   float fX, fY;
//   KeltorPtr<CKeltorValue> lvResult = KV_ConvertArgs(rArgs, fX, fY);
//   if (KeltorIsFailure(lvResult)) return lvResult;   // "Got 3 args when expecting exactly 2", ...
//
// A failed conversion answers an error value made in the argument's (or the array's) pool; on
// success the result is not a failure and the outputs hold the native values.
#pragma once

#include <cstdint>
#include <tuple>
#include <utility>

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"
#include "ztcommon/ZTTextForms.h"

class CKVType;

// One argument to one native output. Overloads: float, int32_t, int64_t, CZTVec2D, CZTVec3D, and a
// type value (the argument must already be a type).
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, float& rfOut);
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, int32_t& rnOut);
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, int64_t& rn64Out);
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CZTVec2D& rvOut);
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CZTVec3D& rvOut);
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CKVType*& rlvOut);

namespace keltor {

// "ERROR (%s): %s" with the expression and the failure's message (its debug text when it is not an
// error value, "NULL VALUE" for none), level 1, on the given source when "Verification" admits it.
void LogErrorValue(CLogSource& rSource, const char* szExpr, const CKeltorValue* lvFailure,
                   const zt::LogSite& site = zt::LogSite());

// The message of a failed conversion of N arguments, as the converters word it.
const char* ConvertArgsFailureText(std::size_t nCount);
KeltorPtr<CKeltorValue> CountMismatch(CKeltorPool* pPool, int32_t nGot, std::size_t nExpected);
KeltorPtr<CKeltorValue> ConversionFailure(CKeltorPool* pPool, std::size_t nCount);
KeltorPtr<CKeltorValue> Success(CKeltorPool* pPool);

// What a type without a constructor of its own does when called: one argument is converted to the
// type ("Cannot convert %s to a value of type %s" when it does not convert); any other count logs
// "rArrArgs.GetSize() == 1" and answers not-implemented.
KeltorPtr<CKeltorValue> DefaultConstructor(CKeltorPool* pPool, CKVType* lvType, const CKeltorArray& rArrArgs);

}  // namespace keltor

namespace keltor {

inline bool IsLoggedFailure(CLogSource& rSource, const char* szExpr, const CKeltorValue* lvResult,
                            const zt::LogSite& site = zt::LogSite()) {
  if (!KeltorIsFailure(lvResult)) return false;
  LogErrorValue(rSource, szExpr, lvResult, site);
  return true;
}

}  // namespace keltor

// Whether a conversion result is a failure, logged first as LogErrorValue does under the
// variable's name and the caller's names:
//   if (KV_IS_LOGGED_FAILURE(g_LogSrc_Verification, lvArgsConvertResult)) return lvArgsConvertResult;
#define KV_IS_LOGGED_FAILURE(source, lvResult) \
  keltor::IsLoggedFailure((source), #lvResult, (lvResult).get())

// All arguments at once, exactly as many as outputs; outputs are written only when every argument
// converts.
template <typename... TOut>
KeltorPtr<CKeltorValue> KV_ConvertArgs(const CKeltorArray& rArgs, TOut&... rOut) {
  constexpr std::size_t N = sizeof...(TOut);
  CKeltorPool* pPool = rArgs.GetPool();
  if (!ZT_CHECK_NOT_NULL_AS(pPool, "pPool")) return nullptr;
  if (rArgs.GetSize() != static_cast<int32_t>(N)) return keltor::CountMismatch(pPool, rArgs.GetSize(), N);
  std::tuple<TOut...> values{rOut...};
  KeltorPtr<CKeltorValue> lvResult;
  bool bFailed = false;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (([&] {
       if (bFailed) return;
       KeltorPtr<CKeltorValue> lvArgResult = KV_ConvertArg(rArgs[static_cast<int32_t>(I)].get(), std::get<I>(values));
       if (!KeltorIsFailure(lvArgResult)) return;
       bFailed = true;
       if constexpr (N == 1) {
         lvResult = lvArgResult;
       } else {
         static constexpr const char* s_aszNames[] = {"lvArgError0", "lvArgError1", "lvArgError2", "lvArgError3",
                                                      "lvArgError4", "lvArgError5", "lvArgError6"};
         keltor::LogErrorValue(g_LogSrc_Verification, s_aszNames[I], lvArgResult.get());
         lvResult = keltor::ConversionFailure(pPool, N);
       }
     }()),
     ...);
  }(std::index_sequence_for<TOut...>{});
  if (bFailed) return lvResult;
  std::tie(rOut...) = values;
  return keltor::Success(pPool);
}
