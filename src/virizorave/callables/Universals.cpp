#include "virizorave/callables/Universals.h"

#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorContainerInterface.h"
#include "virizorave/core/CKeltorIndexedSetInterface.h"

// These lines keep the names they were first logged under.
namespace {
constexpr zt::LogSiteName kMethod_addSite{"keltor::universals::Method_add", "Universals"};
}  // namespace

namespace keltor::universals {

namespace {

// Check reports name the universal as "keltor::universals::<function>" in the file "Universals".
void Report(ZTCheckReporter pfnReporter, const char* szExpr, const zt::LogSite& site = zt::LogSite()) {
  if (!GetVerificationLogSource().Admits(ZT_LOG_ERROR)) return;
  const CZTString strFunction = StringPrintf("keltor::universals::%s", site.FunctionName().szText);
  pfnReporter(szExpr, zt::LogSite(strFunction.c_str(), "Universals", site.Line()));
}

KeltorValuePtr NotImplemented(CKeltorPool* pPool) { return KeltorValuePtr(pPool->GetNotImplemented()); }

// The shared steps of the comparison and arithmetic queries: pool, self, count and argument.
// Answers the argument, or leaves rlvEarly holding what the query answers instead.
CKeltorValue* TwoOperandArg(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs,
                            const char* szName, const zt::LogSite& site, KeltorValuePtr& rlvEarly) {
  if (!pPool) {
    Report(&zt_LogHandedInNull, "pPool", site);
    return nullptr;
  }
  if (!lvSelf) {
    rlvEarly = pPool->CreateError("Usage: x.%s(y) - Called with no self value.", szName);
    return nullptr;
  }
  if (rArrArgs.GetSize() != 1) {
    rlvEarly = pPool->CreateError("Usage: x.%s(y) - Called with %d args on %s.", szName, rArrArgs.GetSize(),
                                  lvSelf->ToSafeDebugCStr());
    return nullptr;
  }
  CKeltorValue* lvOther = rArrArgs[0].get();
  if (!lvOther) Report(&zt_LogHandedInNull, "lvOther", site);
  return lvOther;
}

// The steps instanceOf, clear and add start with: pool, self and nArgs arguments. True when the
// call may go on; otherwise rlvEarly holds what the universal answers.
bool CheckCall(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs, int32_t nArgs,
               const zt::LogSite& site, KeltorValuePtr& rlvEarly) {
  if (!pPool) {
    Report(&zt_LogHandedInNull, "pPool", site);
    return false;
  }
  if (!lvSelf) {
    Report(&zt_LogHandedInNull, "lvSelf", site);
    rlvEarly = NotImplemented(pPool);
    return false;
  }
  if (rArrArgs.GetSize() != nArgs) {
    const CZTString strExpr = StringPrintf("rArrArgs.GetSize() == %d", nArgs);
    Report(&zt_LogIsFalse, strExpr.c_str(), site);
    rlvEarly = NotImplemented(pPool);
    return false;
  }
  return true;
}

enum class EOp { Equals, NotEquals, LessThan, GreaterThan, LessThanOrEqual, GreaterThanOrEqual };

KeltorValuePtr Compare(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs, EOp eOp,
                       const char* szName, const zt::LogSite& site) {
  KeltorValuePtr lvEarly;
  CKeltorValue* lvOther = TwoOperandArg(pPool, lvSelf, rArrArgs, szName, site, lvEarly);
  if (!lvOther) return lvEarly;
  switch (eOp) {
    case EOp::Equals: return KeltorValuePtr(pPool->GetBool(lvSelf->Equals(lvOther)));
    case EOp::NotEquals: return KeltorValuePtr(pPool->GetBool(lvSelf->NotEquals(lvOther)));
    case EOp::LessThan: return KeltorValuePtr(lvSelf->LessThan(lvOther));
    case EOp::GreaterThan: return KeltorValuePtr(lvSelf->GreaterThan(lvOther));
    case EOp::LessThanOrEqual: return KeltorValuePtr(lvSelf->LessThanOrEqual(lvOther));
    case EOp::GreaterThanOrEqual: return KeltorValuePtr(lvSelf->GreaterThanOrEqual(lvOther));
  }
  return nullptr;
}

using PFArithmetic = KeltorValuePtr (CKeltorValue::*)(CKeltorValue*);

KeltorValuePtr Arithmetic(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs, PFArithmetic pfOp,
                          const char* szName, const zt::LogSite& site) {
  KeltorValuePtr lvEarly;
  CKeltorValue* lvOther = TwoOperandArg(pPool, lvSelf, rArrArgs, szName, site, lvEarly);
  if (!lvOther) return lvEarly;
  KeltorValuePtr lvResult = (lvSelf->*pfOp)(lvOther);
  if (!lvResult) {
    Report(&zt_LogIsNull, "lvResult", site);
    return nullptr;
  }
  if (lvResult->IsNotImplemented()) {
    const CZTString strSelf = CKeltorValue::SafeToDebugString(lvSelf);
    const CZTString strOther = CKeltorValue::SafeToDebugString(lvOther);
    return pPool->CreateError("x.%s(y) not implemented for x=%s and y=%s", szName, strSelf.c_str(), strOther.c_str());
  }
  return lvResult;
}

}  // namespace

#define UV_DEFINE_COMPARE(Name, Op)                                                                \
  KeltorValuePtr Query_##Name(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs) { \
    return Compare(pPool, lvSelf, rArrArgs, EOp::Op, #Name, zt::LogSite());                             \
  }
UV_DEFINE_COMPARE(equals, Equals)
UV_DEFINE_COMPARE(notEquals, NotEquals)
UV_DEFINE_COMPARE(lt, LessThan)
UV_DEFINE_COMPARE(gt, GreaterThan)
UV_DEFINE_COMPARE(lte, LessThanOrEqual)
UV_DEFINE_COMPARE(gte, GreaterThanOrEqual)
#undef UV_DEFINE_COMPARE

#define UV_DEFINE_ARITHMETIC(Name, Op)                                                             \
  KeltorValuePtr Query_##Name(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs) { \
    return Arithmetic(pPool, lvSelf, rArrArgs, &CKeltorValue::Op, #Name, zt::LogSite());                \
  }
UV_DEFINE_ARITHMETIC(plus, Plus)
UV_DEFINE_ARITHMETIC(minus, Minus)
UV_DEFINE_ARITHMETIC(times, Multiply)
UV_DEFINE_ARITHMETIC(divide, Divide)
UV_DEFINE_ARITHMETIC(modulus, Modulus)
#undef UV_DEFINE_ARITHMETIC

KeltorValuePtr Query_instanceOf(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs) {
  KeltorValuePtr lvEarly;
  if (!CheckCall(pPool, lvSelf, rArrArgs, 1, zt::LogSite(), lvEarly)) return lvEarly;
  CKeltorValue* lvTypeArg = rArrArgs[0].get();
  if (!lvTypeArg) {
    Report(&zt_LogHandedInNull, "lvTypeArg");
    return nullptr;
  }
  if (CKVType* lvType = KeltorCast<CKVType>(lvTypeArg)) return KeltorValuePtr(pPool->GetBool(lvSelf->InstanceOf(lvType)));
  // Object definitions join here once the object model is in this library.
  return pPool->CreateError("%s was neither a Type or an ObjectDef", lvTypeArg->ToSafeDebugCStr());
}

KeltorValuePtr Method_clear(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs) {
  KeltorValuePtr lvEarly;
  if (!CheckCall(pPool, lvSelf, rArrArgs, 0, zt::LogSite(), lvEarly)) return lvEarly;
  if (!keltor::Clear(lvSelf)) {
    Report(&zt_LogCallFailed, "lvSelf->Clear()");
    return NotImplemented(pPool);
  }
  return KeltorValuePtr(pPool->GetNull());
}

KeltorValuePtr Method_add(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs) {
  KeltorValuePtr lvEarly;
  if (!CheckCall(pPool, lvSelf, rArrArgs, 1, zt::LogSite(), lvEarly)) return lvEarly;
  CKeltorValue* lvToAdd = rArrArgs[0].get();
  if (!lvToAdd) {
    Report(&zt_LogHandedInNull, "lvToAdd");
    return nullptr;
  }
  if (!lvSelf->Implements<CKeltorIndexedSetInterface>()) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kMethod_addSite, "%s does not implement the indexed set interface.",
              lvSelf->ToSafeDebugCStr());
    return NotImplemented(pPool);
  }
  const int32_t nIndex = keltor::AddIndexedValue(lvSelf, lvToAdd);
  if (nIndex < 0) return nullptr;
  return CKVInt::Create(pPool, nIndex);
}

KeltorValuePtr Prop_type(CKeltorPool* pPool, CKeltorValue* lvSelf) {
  if (!pPool) {
    Report(&zt_LogHandedInNull, "pPool");
    return nullptr;
  }
  if (!lvSelf) {
    Report(&zt_LogHandedInNull, "lvSelf");
    return NotImplemented(pPool);
  }
  // Objects answer their object definition here once the object model is in this library.
  return KeltorValuePtr(lvSelf->GetType());
}

bool RegisterUniversals(CKeltorPool* pPool) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return false;
  static constexpr struct {
    const char* szName;
    PFKeltorCall pfCall;
  } s_arrQueries[] = {
      {"instanceOf", &Query_instanceOf}, {"equals", &Query_equals}, {"notEquals", &Query_notEquals},
      {"lt", &Query_lt},                 {"gt", &Query_gt},         {"lte", &Query_lte},
      {"gte", &Query_gte},               {"plus", &Query_plus},     {"minus", &Query_minus},
      {"times", &Query_times},           {"divide", &Query_divide}, {"modulus", &Query_modulus},
  };
  static constexpr struct {
    const char* szName;
    PFKeltorCall pfCall;
  } s_arrMethods[] = {{"clear", &Method_clear}, {"add", &Method_add}};

  for (const auto& entry : s_arrQueries) {
    if (!pPool->AddUniversalQuery(entry.szName, entry.pfCall)) {
      zt_LogCallFailed(StringPrintf("AddUniversalQuery(\"%s\", ...)", entry.szName).c_str());
      return false;
    }
  }
  for (const auto& entry : s_arrMethods) {
    if (!pPool->AddUniversalMethod(entry.szName, entry.pfCall)) {
      zt_LogCallFailed(StringPrintf("AddUniversalMethod(\"%s\", ...)", entry.szName).c_str());
      return false;
    }
  }
  if (!pPool->AddUniversalProperty("type", &Prop_type)) {
    zt_LogCallFailed("AddUniversalProperty(\"type\", ...)");
    return false;
  }
  return true;
}

}  // namespace keltor::universals
