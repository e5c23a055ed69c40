// The pool's free functions for scripts and queries, reached by name through the built-ins name
// space: maths, case changes, number formats, durations, clocks, the log, quitting and the
// "KELTOR_TEST" lines of automated runs.
//
//   keltor::builtins::RegisterBuiltins(pPool);   // once, from InitPool
//   builtins.atan2(1, 0)                         // a float, pi / 2
//   builtins.log("turn ", 3)                     // "turn 3" at level 7 on "Virizorave"
//
// Misuse by a script answers an error value; a failed internal check answers null.
#pragma once

#include "virizorave/callables/KeltorFunctionTypes.h"

namespace keltor::builtins {

inline constexpr const char* kTestPrefix = "KELTOR_TEST";

#define KELTOR_DECLARE_BUILTIN(Name) \
  KeltorPtr<CKeltorValue> Name(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KELTOR_DECLARE_BUILTIN(Query_abs)
KELTOR_DECLARE_BUILTIN(Query_acos)
KELTOR_DECLARE_BUILTIN(Query_asin)
KELTOR_DECLARE_BUILTIN(Query_atan)
KELTOR_DECLARE_BUILTIN(Query_atan2)
KELTOR_DECLARE_BUILTIN(Query_ceil)
KELTOR_DECLARE_BUILTIN(Query_clamp)
KELTOR_DECLARE_BUILTIN(Query_cos)
KELTOR_DECLARE_BUILTIN(Query_floor)
KELTOR_DECLARE_BUILTIN(Query_sin)
KELTOR_DECLARE_BUILTIN(Query_sqrt)
KELTOR_DECLARE_BUILTIN(Query_tan)
KELTOR_DECLARE_BUILTIN(Query_radiansToDegrees)
KELTOR_DECLARE_BUILTIN(Query_degreesToRadians)
KELTOR_DECLARE_BUILTIN(Query_nextPow2)
KELTOR_DECLARE_BUILTIN(Query_toUpper)
KELTOR_DECLARE_BUILTIN(Query_toLower)
KELTOR_DECLARE_BUILTIN(Query_formatNumber)
KELTOR_DECLARE_BUILTIN(Query_formatCents)
KELTOR_DECLARE_BUILTIN(Query_hours)
KELTOR_DECLARE_BUILTIN(Query_minutes)
KELTOR_DECLARE_BUILTIN(Query_seconds)
KELTOR_DECLARE_BUILTIN(Query_milliseconds)
KELTOR_DECLARE_BUILTIN(Query_microseconds)
KELTOR_DECLARE_BUILTIN(Method_getAvailableModuleNames)
KELTOR_DECLARE_BUILTIN(Method_localTime)
KELTOR_DECLARE_BUILTIN(Method_universalTime)
KELTOR_DECLARE_BUILTIN(Method_logInfo)
KELTOR_DECLARE_BUILTIN(Method_logWarn)
KELTOR_DECLARE_BUILTIN(Method_logError)
KELTOR_DECLARE_BUILTIN(Method_quit)
KELTOR_DECLARE_BUILTIN(Method_testLog)
KELTOR_DECLARE_BUILTIN(Method_testStartupComplete)
KELTOR_DECLARE_BUILTIN(Method_testCollectStats)
KELTOR_DECLARE_BUILTIN(Method_testQuit)
KELTOR_DECLARE_BUILTIN(Method_testPass)
KELTOR_DECLARE_BUILTIN(Method_testFail)
#undef KELTOR_DECLARE_BUILTIN

// Adds the queries and methods above to the pool, in their fixed order.
bool RegisterBuiltins(CKeltorPool* pPool);

}  // namespace keltor::builtins
