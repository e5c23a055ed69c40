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
#include <type_traits>
#include <utility>

#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"
#include "ztcommon/ZTTextForms.h"

class CColor;
class CKVType;
class CZTObject;

// One argument to one native output. The result is the argument itself on success, an error value
// of the argument's pool naming it when it does not convert (the output then keeps what it held),
// and null, logged, for a null argument.
//
// Converted through the value types' own conversions: bool, int32_t, int64_t, float, CZTVec2D,
// CZTVec3D, CColor.
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, bool& rbOut);
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, int32_t& rnOut);
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, int64_t& rn64Out);
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, float& rfOut);
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CZTVec2D& rvOut);
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CZTVec3D& rvOut);
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CColor& rOut);
// Any value, the null value included.
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, KeltorPtr<CKeltorValue>& rlvOut);
// A type value as it is, no conversion.
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CKVType*& rlvOut);

namespace keltor {

// The typed-value rule for the value class whose type data is given: rlvOut becomes the argument
// when it is of that type or one derived from it, else null, which answers "%s not the correct
// type of value.".
KeltorPtr<CKeltorValue> ConvertTypedArg(CKeltorValue* lvArg, const CKeltorTypeData* pTypeData,
                                        CKeltorValue*& rlvOut);
// The object rule for the object class whose type data is given: an object (of that type or one
// derived from it) or the null value (giving null) succeeds; anything else answers
// "%s is not an object." and leaves rlvOut alone.
KeltorPtr<CKeltorValue> ConvertObjectArg(CKeltorValue* lvArg, const CKeltorTypeData* pObjectTypeData,
                                         CKeltorValue*& rlvOut);

}  // namespace keltor

// A value of class T (or derived) as it is; a value of another class sets rlvOut to null.
template <typename T>
  requires std::is_base_of_v<CKeltorValue, T>
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, KeltorPtr<T>& rlvOut) {
  CKeltorValue* lvValue = nullptr;
  KeltorPtr<CKeltorValue> lvResult = keltor::ConvertTypedArg(lvArg, T::GetStaticTypeData(), lvValue);
  if (lvArg) rlvOut = static_cast<T*>(lvValue);
  return lvResult;
}

// An engine object; instantiated where the object class is complete.
template <typename TObject>
  requires std::is_same_v<TObject, CZTObject>
KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, TObject*& rpOut) {
  CKeltorValue* lvObject = nullptr;
  KeltorPtr<CKeltorValue> lvResult = keltor::ConvertObjectArg(lvArg, TObject::GetStaticTypeData(), lvObject);
  if (lvResult.get() == lvArg && lvArg) rpOut = static_cast<TObject*>(lvObject);
  return lvResult;
}

namespace keltor {

// "ERROR (%s): %s" with the expression and the failure's message (its debug text when it is not an
// error value, "NULL VALUE" for none), level 1, on the given source when "Verification" admits it.
void LogErrorValue(CLogSource& rSource, const char* szExpr, const CKeltorValue* lvFailure,
                   const zt::LogSite& site = zt::LogSite());

// A check of a plain function in the long shapes ("Handed in NULL %s to %s", "%s is NULL in %s",
// "%s is false in %s", "Creation of %s failed in %s", "Call %s failed in %s") with the site's
// function name as the second placeholder: level 1 on "Verification" when that source admits it.
void LogCheckIn(const char* szShape, const char* szExpr, const zt::LogSite& site = zt::LogSite());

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
