// The generic operations of CKeltorValue: each finds the interface of its kind on the value's type
// (walking the super types) and calls it; equality, ordering and arithmetic also try the other
// operand's type, and equality falls back to identity.
#include "virizorave/values/CKVBool.h"
#include "virizorave/callables/CKVBoundMethod.h"
#include "virizorave/callables/CKVBoundQuery.h"
#include "virizorave/callables/CKVBuiltinProperty.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CParseContext.h"
#include "virizorave/core/CKeltorArithmeticInterface.h"
#include "virizorave/core/CKeltorComparableInterface.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorGOStringInterface.h"
#include "virizorave/core/CKeltorHashableInterface.h"
#include "virizorave/core/CKeltorMethodInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorQueryArgsInterface.h"
#include "virizorave/core/CKeltorQueryInterface.h"
#include "virizorave/core/CKeltorQueryStringInterface.h"
#include "virizorave/core/CKeltorScriptInterface.h"
#include "virizorave/core/CKeltorValueStringInterface.h"
#include "ztcommon/ZTLogSources.h"

namespace keltor {

void LogCalledOnInvalidValue(const CKeltorValue* lvValue) {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) return;
  const char* szValue = CKeltorValue::ToSafeDebugCStr(lvValue);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Called on value %s of invalid type.", szValue ? szValue : "(null)");
}

KeltorPtr<CKeltorValue> CountedNotImplemented(const CKeltorValue* lvValue) {
  return KeltorPtr<CKeltorValue>(lvValue ? lvValue->GetNotImplementedValue() : nullptr);
}

CKeltorValue* NegateComparison(CKeltorValue* lvResult) {
  if (KeltorCast<CKVBool>(lvResult)) return lvResult->LogicalNot();
  return lvResult;
}

}  // namespace keltor

const CParseContext& KeltorDefaultParseContext() {
  static const CParseContext* s_pContext = new CParseContext();
  return *s_pContext;
}

namespace {

// The value as exactly a T, read from its type cell without a virtual call; null for any other
// class, derived ones included. The pool's type of a class is the one the class's CreateType
// built, so the interfaces the generic operations would find on it are the class's own.
template <typename T>
T* ExactlyOf(CKeltorValue* lvValue) {
  const CKVType* lvType = lvValue ? lvValue->GetType() : nullptr;
  return lvType && lvType->GetObjTypeData() == T::GetStaticTypeData() ? static_cast<T*>(lvValue) : nullptr;
}

enum class ECompare { Equals, NotEquals, LessThan, LessThanOrEqual, GreaterThan, GreaterThanOrEqual };

const char* GetCompareName(ECompare eOp) {
  switch (eOp) {
    case ECompare::Equals: return "Equals";
    case ECompare::NotEquals: return "NotEquals";
    case ECompare::LessThan: return "LessThan";
    case ECompare::LessThanOrEqual: return "LessThanOrEqual";
    case ECompare::GreaterThan: return "GreaterThan";
    case ECompare::GreaterThanOrEqual: return "GreaterThanOrEqual";
  }
  return "";
}

// The operation the other operand's type is asked for: a < b is b > a.
ECompare Reflect(ECompare eOp) {
  switch (eOp) {
    case ECompare::LessThan: return ECompare::GreaterThan;
    case ECompare::LessThanOrEqual: return ECompare::GreaterThanOrEqual;
    case ECompare::GreaterThan: return ECompare::LessThan;
    case ECompare::GreaterThanOrEqual: return ECompare::LessThanOrEqual;
    default: return eOp;
  }
}

CKeltorValue* CallCompare(CKeltorComparableInterface* pInterface, ECompare eOp, CKeltorValue* lvA, CKeltorValue* lvB) {
  switch (eOp) {
    case ECompare::Equals: return pInterface->Equals(lvA, lvB);
    case ECompare::NotEquals: return pInterface->NotEquals(lvA, lvB);
    case ECompare::LessThan: return pInterface->LessThan(lvA, lvB);
    case ECompare::LessThanOrEqual: return pInterface->LessThanOrEqual(lvA, lvB);
    case ECompare::GreaterThan: return pInterface->GreaterThan(lvA, lvB);
    case ECompare::GreaterThanOrEqual: return pInterface->GreaterThanOrEqual(lvA, lvB);
  }
  return nullptr;
}

void LogCompareFailed(ECompare eOp, const CKeltorValue* lvA, const CKeltorValue* lvB) {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) return;
  const CZTString strA = CKeltorValue::SafeToDebugString(lvA);
  const CZTString strB = CKeltorValue::SafeToDebugString(lvB);
  const CZTString strFormat = StringPrintf("Failed to call %s in %%s interface for %%s with %%s", GetCompareName(eOp));
  zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, zt::LogSite(), strFormat.c_str(),
         CKeltorComparableInterface::GetStaticRegData().m_szName, strA.c_str(), strB.c_str());
}

// Equality answers a truth value; 1 true, 0 false, -1 go on.
int AskEquality(CKeltorValue* lvA, CKeltorValue* lvB, ECompare eOp) {
  auto* pInterface = lvA->GetInterface<CKeltorComparableInterface>();
  if (!pInterface) return -1;
  CKeltorValue* lvResult = CallCompare(pInterface, eOp, lvA, lvB);
  if (lvResult && lvResult == lvA->True()) return 1;
  if (lvResult && lvResult == lvA->False()) return 0;
  if (lvResult && lvResult == lvA->GetNotImplementedValue()) return -1;
  LogCompareFailed(eOp, lvA, lvB);
  return 0;
}

// Ordering answers a boolean value, null on a failure, or signals to go on.
bool AskOrdering(CKeltorValue* lvA, CKeltorValue* lvB, ECompare eOp, CKeltorValue*& rlvResult) {
  CKeltorValue* lvResult;
  CKVInt* lvInt = ExactlyOf<CKVInt>(lvA);
  // An int's own less-than answers directly what its comparable interface would.
  if (lvInt && eOp == ECompare::LessThan) {
    lvResult = lvInt->LessThanImpl(lvB);
  } else if (lvInt && eOp == ECompare::LessThanOrEqual) {
    lvResult = lvInt->LessThanOrEqualImpl(lvB);
  } else {
    auto* pInterface = lvA->GetInterface<CKeltorComparableInterface>();
    if (!pInterface) return false;
    lvResult = CallCompare(pInterface, eOp, lvA, lvB);
  }
  if (ExactlyOf<CKVBool>(lvResult) || KeltorCast<CKVBool>(lvResult)) {
    rlvResult = lvResult;
    return true;
  }
  if (lvResult && lvResult == lvA->GetNotImplementedValue()) return false;
  LogCompareFailed(eOp, lvA, lvB);
  rlvResult = nullptr;
  return true;
}

enum class EArith { Plus, Minus, Multiply, Divide, Modulus };

const char* GetArithName(EArith eOp) {
  switch (eOp) {
    case EArith::Plus: return "Plus";
    case EArith::Minus: return "Minus";
    case EArith::Multiply: return "Multiply";
    case EArith::Divide: return "Divide";
    case EArith::Modulus: return "Modulus";
  }
  return "";
}

char GetArithOperator(EArith eOp) {
  switch (eOp) {
    case EArith::Plus: return '+';
    case EArith::Minus: return '-';
    case EArith::Multiply: return '*';
    case EArith::Divide: return '/';
    case EArith::Modulus: return '%';
  }
  return '\0';
}

KeltorPtr<CKeltorValue> CallArith(CKeltorArithmeticInterface* pInterface, EArith eOp, bool bReflected,
                                  CKeltorValue* lvA, CKeltorValue* lvB) {
  switch (eOp) {
    case EArith::Plus: return bReflected ? pInterface->ReflectedPlus(lvA, lvB) : pInterface->Plus(lvA, lvB);
    case EArith::Minus: return bReflected ? pInterface->ReflectedMinus(lvA, lvB) : pInterface->Minus(lvA, lvB);
    case EArith::Multiply:
      return bReflected ? pInterface->ReflectedMultiply(lvA, lvB) : pInterface->Multiply(lvA, lvB);
    case EArith::Divide: return bReflected ? pInterface->ReflectedDivide(lvA, lvB) : pInterface->Divide(lvA, lvB);
    case EArith::Modulus: return bReflected ? pInterface->ReflectedModulus(lvA, lvB) : pInterface->Modulus(lvA, lvB);
  }
  return nullptr;
}

KeltorPtr<CKeltorValue> Arithmetic(CKeltorValue* lvValue, CKeltorValue* lvOther, EArith eOp) {
  // Step 1: the value's own type computes value op other; step 2: the other's type is asked for
  // the same expression with the value as its right operand.
  for (int nStep = 0; nStep < 2; ++nStep) {
    CKeltorValue* lvReceiver = nStep == 0 ? lvValue : lvOther;
    // Two ints: what the int's arithmetic interface would answer, without looking it up.
    CKVInt* lvIntA = nStep == 0 ? ExactlyOf<CKVInt>(lvValue) : nullptr;
    CKVInt* lvIntB = lvIntA ? ExactlyOf<CKVInt>(lvOther) : nullptr;
    CKeltorArithmeticInterface* pInterface = nullptr;
    if (!lvIntB) {
      pInterface = lvReceiver->GetInterface<CKeltorArithmeticInterface>();
      if (!pInterface) continue;
    }
    KeltorPtr<CKeltorValue> lvResult =
        lvIntB ? lvIntA->ArithmeticWithInt(lvIntB->GetValue(), GetArithOperator(eOp))
               : CallArith(pInterface, eOp, nStep == 1, lvReceiver, nStep == 0 ? lvOther : lvValue);
    if (!lvResult) {
      if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) {
        const CZTString strValue = CKeltorValue::SafeToDebugString(lvValue);
        const CZTString strFormat = StringPrintf("Failed to call %s in %%s interface for %%s", GetArithName(eOp));
        zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, zt::LogSite(), strFormat.c_str(),
               CKeltorArithmeticInterface::GetStaticRegData().m_szName, strValue.c_str());
      }
      return nullptr;
    }
    if (lvResult.get() != lvValue->GetNotImplementedValue()) return lvResult;
  }
  return keltor::CountedNotImplemented(lvValue);
}

}  // namespace

bool CKeltorValue::Equals(CKeltorValue* lvOther) {
  if (!KV_CHECK_HANDED_IN(lvOther)) return false;
  int nAnswer = AskEquality(this, lvOther, ECompare::Equals);
  if (nAnswer < 0) nAnswer = AskEquality(lvOther, this, ECompare::Equals);
  return nAnswer < 0 ? this == lvOther : nAnswer == 1;
}

bool CKeltorValue::NotEquals(CKeltorValue* lvOther) {
  if (!KV_CHECK_HANDED_IN(lvOther)) return false;
  int nAnswer = AskEquality(this, lvOther, ECompare::NotEquals);
  if (nAnswer < 0) nAnswer = AskEquality(lvOther, this, ECompare::NotEquals);
  return nAnswer < 0 ? this != lvOther : nAnswer == 1;
}

#define KELTOR_DEFINE_ORDERING(Name)                                                   \
  CKeltorValue* CKeltorValue::Name(CKeltorValue* lvOther) {                           \
    if (!KV_CHECK_HANDED_IN(lvOther)) return nullptr;                                 \
    CKeltorValue* lvResult = nullptr;                                                 \
    if (AskOrdering(this, lvOther, ECompare::Name, lvResult)) return lvResult;        \
    if (AskOrdering(lvOther, this, Reflect(ECompare::Name), lvResult)) return lvResult; \
    return GetNotImplementedValue();                                                  \
  }
KELTOR_DEFINE_ORDERING(LessThan)
KELTOR_DEFINE_ORDERING(LessThanOrEqual)
KELTOR_DEFINE_ORDERING(GreaterThan)
KELTOR_DEFINE_ORDERING(GreaterThanOrEqual)
#undef KELTOR_DEFINE_ORDERING

#define KELTOR_DEFINE_ORDERING_TEST(Name, Ordering)                                   \
  bool CKeltorValue::Name(CKeltorValue* lvOther) {                                    \
    if (!KV_CHECK_HANDED_IN(lvOther)) return false;                                   \
    CKeltorValue* lvResult = Ordering(lvOther);                                       \
    if (KeltorIsFailure(lvResult)) {                                                  \
      LogErrorIn("lvResult", SafeToDebugString(lvResult).c_str()); \
      return false;                                                                   \
    }                                                                                 \
    CKVBool* lvBool = KeltorCast<CKVBool>(lvResult);                                  \
    if (!KV_CHECK_NOT_NULL(lvBool)) return false;                                     \
    return lvBool->GetValue();                                                        \
  }
KELTOR_DEFINE_ORDERING_TEST(IsLessThan, LessThan)
KELTOR_DEFINE_ORDERING_TEST(IsLessThanOrEqual, LessThanOrEqual)
KELTOR_DEFINE_ORDERING_TEST(IsGreaterThan, GreaterThan)
KELTOR_DEFINE_ORDERING_TEST(IsGreaterThanOrEqual, GreaterThanOrEqual)
#undef KELTOR_DEFINE_ORDERING_TEST

KeltorPtr<CKeltorValue> CKeltorValue::Negative() {
  auto* pInterface = GetInterface<CKeltorArithmeticInterface>();
  if (!pInterface) {
    LogInterfaceNotImplemented(CKeltorArithmeticInterface::GetStaticRegData().m_szName);
    return nullptr;
  }
  return pInterface->Negative(this);
}

#define KELTOR_DEFINE_ARITHMETIC(Name)                                      \
  KeltorPtr<CKeltorValue> CKeltorValue::Name(CKeltorValue* lvOther) {      \
    if (!KV_CHECK_HANDED_IN(lvOther)) return nullptr;                      \
    return Arithmetic(this, lvOther, EArith::Name);                        \
  }
KELTOR_DEFINE_ARITHMETIC(Plus)
KELTOR_DEFINE_ARITHMETIC(Minus)
KELTOR_DEFINE_ARITHMETIC(Multiply)
KELTOR_DEFINE_ARITHMETIC(Divide)
KELTOR_DEFINE_ARITHMETIC(Modulus)
#undef KELTOR_DEFINE_ARITHMETIC

KeltorPtr<CKeltorValue> CKeltorValue::ConvertTo(CKVType* lvType, CKeltorValue* lvRestriction) {
  if (!KV_CHECK_HANDED_IN(lvType)) return nullptr;
  if (InstanceOf(lvType)) return KeltorPtr<CKeltorValue>(this);
  if (auto* pInterface = GetInterface<CKeltorConversionInterface>()) {
    KeltorPtr<CKeltorValue> lvResult = pInterface->ConvertTo(this, lvType, lvRestriction);
    if (!lvResult) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to convert %s to type %s", SafeToDebugString(this).c_str(),
             SafeToDebugString(lvType).c_str());
      return nullptr;
    }
    if (lvResult.get() != GetNotImplementedValue()) return lvResult;
  }
  if (auto* pInterface = lvType->GetInterface<CKeltorConversionInterface>()) {
    KeltorPtr<CKeltorValue> lvResult = pInterface->ConvertFrom(this, lvRestriction);
    if (!lvResult) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to convert to type %s from %s",
             SafeToDebugString(lvType).c_str(), SafeToDebugString(this).c_str());
      return nullptr;
    }
    if (lvResult.get() != GetNotImplementedValue()) return lvResult;
  }
  return keltor::CountedNotImplemented(this);
}

namespace {

// The value converted to the pool's type of T, as a T; null for anything else.
template <typename T>
KeltorPtr<T> ConvertToClass(CKeltorValue* lvValue) {
  const int32_t nPoolIndex = lvValue->DataGetPoolIndex();
  CKeltorPool* pPool = nPoolIndex < 0 ? nullptr : CKeltorPool::GetPoolUnchecked(nPoolIndex);
  CKVType* lvType = pPool ? pPool->GetRegisteredType<T>() : nullptr;
  if (!lvType) return nullptr;
  KeltorPtr<CKeltorValue> lvResult = lvValue->ConvertTo(lvType, nullptr);
  return KeltorPtr<T>(KeltorCast<T>(lvResult.get()));
}

}  // namespace

KeltorPtr<CKVBool> CKeltorValue::ToBoolValue() { return ConvertToClass<CKVBool>(this); }
KeltorPtr<CKVInt> CKeltorValue::ToIntValue() { return ConvertToClass<CKVInt>(this); }
KeltorPtr<CKVInt64> CKeltorValue::ToInt64Value() { return ConvertToClass<CKVInt64>(this); }
KeltorPtr<CKVFloat> CKeltorValue::ToFloatValue() { return ConvertToClass<CKVFloat>(this); }
KeltorPtr<CKVString> CKeltorValue::GetStringValue() { return ConvertToClass<CKVString>(this); }

CKeltorValue* CKeltorValue::LogicalAnd(CKeltorValue* lvOther) {
  if (!KV_CHECK_HANDED_IN(lvOther)) return nullptr;
  KeltorPtr<CKVBool> lvA = ToBoolValue();
  if (!lvA) return GetNotImplementedValue();
  KeltorPtr<CKVBool> lvB = lvOther->ToBoolValue();
  if (!lvB) return GetNotImplementedValue();
  return GetBoolValue(lvA->GetValue() && lvB->GetValue());
}

CKeltorValue* CKeltorValue::LogicalOr(CKeltorValue* lvOther) {
  if (!KV_CHECK_HANDED_IN(lvOther)) return nullptr;
  KeltorPtr<CKVBool> lvA = ToBoolValue();
  if (!lvA) return GetNotImplementedValue();
  KeltorPtr<CKVBool> lvB = lvOther->ToBoolValue();
  if (!lvB) return GetNotImplementedValue();
  return GetBoolValue(lvA->GetValue() || lvB->GetValue());
}

CKeltorValue* CKeltorValue::LogicalNot() {
  KeltorPtr<CKVBool> lvBool = ToBoolValue();
  if (!lvBool) return GetNotImplementedValue();
  return GetBoolValue(!lvBool->GetValue());
}

int32_t CKeltorValue::GetHashCode() {
  if (auto* pInterface = GetInterface<CKeltorHashableInterface>()) return pInterface->GetHashCode(this);
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(this));
}

KeltorPtr<CKVString> CKeltorValue::ToQueryString(const CParseContext& rContext) {
  if (auto* pInterface = GetInterface<CKeltorQueryStringInterface>()) return pInterface->ToQueryString(this, rContext);
  return keltor::ToValueString(this, rContext);
}

KeltorPtr<CKVString> CKeltorValue::ToGOString(const CParseContext& rContext) {
  if (auto* pInterface = GetInterface<CKeltorGOStringInterface>()) return pInterface->ToGOString(this, rContext);
  return keltor::ToValueString(this, rContext);
}

KeltorPtr<CKeltorValue> CKeltorValue::GetInstancePropValue(CKVString* lvPropName) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return nullptr;
  if (auto* pPropList = GetInterface<CKeltorPropListInterface>()) {
    if (pPropList->HasPropValue(this, lvPropName)) return pPropList->GetPropValue(this, lvPropName);
  }
  KeltorPtr<CKVType> lvType(GetType());
  if (!KV_CHECK_NOT_NULL(lvType)) return nullptr;
  KeltorPtr<CKeltorValue> lvEntry = lvType->GetBuiltinPropValue(lvPropName);
  if (!lvEntry) return nullptr;
  KeltorPtr<CKeltorValue> lvInstanceValue = GetInstanceValue(lvEntry.get(), nullptr);
  if (!KV_CHECK_NOT_NULL(lvInstanceValue)) return nullptr;
  return lvInstanceValue;
}

KeltorPtr<CKeltorValue> CKeltorValue::GetInstanceValue(CKeltorValue* lvValue, CKeltorValue* lvVarNameSpace) {
  if (!KV_CHECK_HANDED_IN(lvValue)) return nullptr;
  if (KeltorCast<CKVBuiltinProperty>(lvValue)) {
    KeltorPtr<CKeltorValue> lvInstanceValue = keltor::Call(lvValue, this, nullptr, CKeltorArray());
    if (!KV_CHECK_NOT_NULL(lvInstanceValue)) return nullptr;
    return lvInstanceValue;
  }
  if (KeltorCast<CKVType>(lvValue)) return KeltorPtr<CKeltorValue>(lvValue);
  if (lvValue->Implements<CKeltorQueryInterface>()) {
    KeltorPtr<CKeltorValue> lvBoundQuery = CKVBoundQuery::Create(GetPool(), this, lvVarNameSpace, lvValue);
    if (!lvBoundQuery) LogCheck("Creation of %s failed in %s", "lvBoundQuery");
    return lvBoundQuery;
  }
  if (lvValue->Implements<CKeltorMethodInterface>()) {
    KeltorPtr<CKeltorValue> lvBoundMethod = CKVBoundMethod::Create(GetPool(), this, lvVarNameSpace, lvValue);
    if (!lvBoundMethod) LogCheck("Creation of %s failed in %s", "lvBoundMethod");
    return lvBoundMethod;
  }
  return KeltorPtr<CKeltorValue>(lvValue);
}

CKVString* CKeltorValue::GetPropNameByID(int32_t nPropNameID) {
  KeltorPtr<CKVType> lvType(GetType());
  if (!KV_CHECK_NOT_NULL(lvType)) return nullptr;
  return lvType->GetPropNameByID(nPropNameID);
}

bool CKeltorValue::IsPropNameWithID(CKVString* lvPropName, int32_t nPropNameID) {
  if (!KV_CHECK_HANDED_IN(lvPropName)) return false;
  KeltorPtr<CKVType> lvType(GetType());
  if (!KV_CHECK_NOT_NULL(lvType)) return false;
  return lvType->IsPropNameWithID(lvPropName, nPropNameID);
}

bool CKeltorValue::DispatchPropValueChanged(int32_t nPropNameID, const KeltorPtr<CKeltorValue>& lvOldValue,
                                            const KeltorPtr<CKeltorValue>& lvNewValue) {
  if (!KV_CHECK_HANDED_IN(lvOldValue)) return false;
  if (!KV_CHECK_HANDED_IN(lvNewValue)) return false;
  CKVString* lvPropName = GetPropNameByID(nPropNameID);
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  CDispatcher* pDispatcher = GetDispatcher();
  if (!KV_CHECK_NOT_NULL(pDispatcher)) return false;
  CKMsg_PropValueChanged msg(this, lvPropName, lvOldValue.get(), lvNewValue.get());
  if (!pDispatcher->DispatchMessageA(&msg)) {
    LogCheck("Call %s failed in %s", "pDispatcher->DispatchMessageA(msg)");
    return false;
  }
  return true;
}

bool CKeltorValue::SetPropValue(const char* szPropName, CKeltorValue* lvNewValue) {
  KeltorPtr<CKVString> lvPropName = szPropName ? GetString(szPropName) : nullptr;
  if (!KV_CHECK_NOT_NULL(lvPropName)) return false;
  return keltor::SetPropValue(this, lvPropName.get(), lvNewValue);
}

namespace {

using PFUpdateQueryArg = bool (*)(CKeltorValue* lvValue, int32_t nArg, CKeltorValue* lvQueryInst);

bool UpdateAllQueryArgs(CKeltorValue* lvValue, CKeltorValue* lvQueryInst, PFUpdateQueryArg pfUpdate,
                        const char* szCallText, const zt::LogSite& site) {
  if (!lvQueryInst) {
    lvValue->LogCheck("Handed in NULL %s to %s", "lvQueryInst", site);
    return false;
  }
  const int32_t nNumArgs = keltor::GetNumQueryArgs(lvValue);
  if (nNumArgs < 0) {
    lvValue->LogCheck("%s is false in %s", "nNumArgs >= 0", site);
    return false;
  }
  for (int32_t nArg = 0; nArg < nNumArgs; ++nArg) {
    if (!pfUpdate(lvValue, nArg, lvQueryInst)) {
      lvValue->LogCheck("Call %s failed in %s", szCallText, site);
      return false;
    }
  }
  return true;
}

}  // namespace

bool CKeltorValue::StartUpdatingAllQueryArgs(CKeltorValue* lvQueryInst) {
  return UpdateAllQueryArgs(this, lvQueryInst, &keltor::StartUpdatingQueryArg,
                            "StartUpdatingQueryArg(nArg, lvQueryInst)", zt::LogSite());
}

bool CKeltorValue::StopUpdatingAllQueryArgs(CKeltorValue* lvQueryInst) {
  return UpdateAllQueryArgs(this, lvQueryInst, &keltor::StopUpdatingQueryArg,
                            "StopUpdatingQueryArg(nArg, lvQueryInst)", zt::LogSite());
}

KeltorPtr<CKVString> CKeltorValue::GetTypeOfScript() {
  KeltorPtr<CKVType> lvType(GetType());
  if (!KV_CHECK_NOT_NULL(lvType)) return nullptr;
  if (!lvType->Implements<CKeltorScriptInterface>()) return nullptr;
  return lvType->GetScriptType();
}
