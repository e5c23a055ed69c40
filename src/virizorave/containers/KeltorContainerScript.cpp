#include "virizorave/containers/KeltorContainerScript.h"

#include "virizorave/callables/CKVQueryFromCode.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/core/KeltorValueInterfaces.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/KeltorNumberOperands.h"

namespace keltor {

namespace {

// The one-off calls log under the names of the query functions they stand for, so that their
// lines stay the same when the live forms join them.
constexpr zt::LogSiteName kContainsSite{"CKVQueryInst_IndexedSetContains::CallAsMethod",
                                        "CKVQueryInst_IndexedSetContains"};
constexpr zt::LogSiteName kContainsValueOfTypeSite{"CKVQueryInst_IndexedSetContainsValueOfType::CallAsMethod",
                                                   "CKVQueryInst_IndexedSetContainsValueOfType"};
constexpr zt::LogSiteName kIndexOfSite{"CKVQueryInst_IndexedSetIndexOf::CallAsMethod",
                                       "CKVQueryInst_IndexedSetIndexOf"};
constexpr zt::LogSiteName kGetArbitraryValueSite{"CKVQueryInst_IndexedSetGetArbitraryValue::CallAsMethod",
                                                 "CKVQueryInst_IndexedSetGetArbitraryValue"};

constexpr int32_t ARG_INDEXED_SET = 0;

const char* FailureMessage(const CKeltorValue* lvFailure) {
  const CKVError* lvError = KeltorCast<CKVError>(lvFailure);
  return lvError ? CKVString::CStr(lvError->GetMessage()) : "NULL VALUE";
}

KeltorPtr<CKeltorValue> NotImplemented(CKeltorPool* pPool) { return KeltorPtr<CKeltorValue>(pPool->GetNotImplemented()); }

// The live instances follow the set's messages through the query machinery, which this library
// does not carry yet: a live start is refused rather than answered once and never again.
template <const char* szLiveCreate>
KeltorPtr<CKeltorValue> NoLiveInstance(CKeltorPool*, CKeltorValue*, int32_t, const CKeltorArray&) {
  zt_LogCreationFailed(szLiveCreate);
  return nullptr;
}
constexpr char kContainsLive[] = "CKVQueryInst_IndexedSetContains::Create(...)";
constexpr char kContainsValueOfTypeLive[] = "CKVQueryInst_IndexedSetContainsValueOfType::Create(...)";
constexpr char kIndexOfLive[] = "CKVQueryInst_IndexedSetIndexOf::Create(...)";
constexpr char kGetArbitraryValueLive[] = "CKVQueryInst_IndexedSetGetArbitraryValue::Create(...)";

KeltorPtr<CKeltorValue> MakeQuery(CKeltorPool* pPool, CKVString* lvName, PFKeltorCreateQueryInst pfCreateInst,
                                  PFKeltorCall pfCall, const zt::LogSite& site = zt::LogSite()) {
  if (!pPool) {
    zt_LogHandedInNull("pPool", site);
    return nullptr;
  }
  return CKVQueryFromCode::Create(pPool, lvName, pfCreateInst, pfCall);
}

// The checks both membership tests share: true when the call may go on, else false with its answer
// in rlvAnswer (null after a logged check).
bool CheckMembershipCall(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs,
                         KeltorPtr<CKeltorValue>& rlvAnswer, const zt::LogSite& site) {
  if (!pPool) {
    zt_LogHandedInNull("pPool", site);
    return false;
  }
  if (rArrArgs.GetSize() != 1) {
    zt_LogIsFalse("rArrArgs.GetSize() == ARG_COUNT", site);
    rlvAnswer = NotImplemented(pPool);
    return false;
  }
  if (!lvSelf) {
    zt_LogHandedInNull("lvSelf", site);
    rlvAnswer = NotImplemented(pPool);
    return false;
  }
  if (!lvSelf->Implements<CKeltorContainerInterface>()) {
    zt_LogIsFalse("lvSelf->Implements<CKeltorContainerInterface>()", site);
    rlvAnswer = NotImplemented(pPool);
    return false;
  }
  if (!rArrArgs[0]) {
    zt_LogIsNull("lvValueToCheck", site);
    return false;
  }
  return true;
}

// The shared checks of the two element queries (a pool, an argument count within the range, an
// indexed-container self), answered as CheckMembershipCall answers.
bool CheckElementCall(CKeltorPool* pPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs, int32_t nMinArgs,
                      int32_t nMaxArgs, KeltorPtr<CKeltorValue>& rlvAnswer, const zt::LogSite& site) {
  if (!pPool) {
    zt_LogHandedInNull("pPool", site);
    return false;
  }
  const int32_t nNumArgs = rArrArgs.GetSize();
  const bool bCountHolds = nMinArgs == nMaxArgs
                               ? zt_Checked(nNumArgs == nMaxArgs, &zt_LogIsFalse, "rArrArgs.GetSize() == ARG_COUNT", site)
                               : zt_Checked(nNumArgs >= nMinArgs, &zt_LogIsFalse,
                                            "rArrArgs.GetSize() >= ARG_MIN_COUNT", site) &&
                                     zt_Checked(nNumArgs <= nMaxArgs, &zt_LogIsFalse,
                                                "rArrArgs.GetSize() <= ARG_COUNT", site);
  if (!bCountHolds || !zt_Checked(lvSelf != nullptr, &zt_LogHandedInNull, "lvSelf", site) ||
      !zt_Checked(lvSelf->Implements<CKeltorIndexedContainerInterface>(), &zt_LogIsFalse,
                  "lvSelf->Implements<CKeltorIndexedContainerInterface>()", site)) {
    rlvAnswer = NotImplemented(pPool);
    return false;
  }
  return true;
}

// An optional bound of indexOf: the default when the argument is absent; false (after a logged
// check) when it is null or no int.
bool ReadBound(const CKeltorArray& rArrArgs, int32_t nArg, int32_t nDefault, const char* szValueName,
               const char* szIntName, int32_t& rnBound, const zt::LogSite& site) {
  rnBound = nDefault;
  if (rArrArgs.GetSize() <= nArg) return true;
  CKeltorValue* lvBound = rArrArgs[nArg].get();
  if (!lvBound) {
    zt_LogIsNull(szValueName, site);
    return false;
  }
  if (!ConvertToInt32(lvBound, rnBound)) {
    zt_LogIsNull(szIntName, site);
    return false;
  }
  return true;
}

}  // namespace

KeltorPtr<CKeltorValue> ConstructListFromIterable(CKeltorPool* pPool, const CKeltorArray& rArrArgs,
                                                  KeltorPtr<CKeltorValue> (*pfCreateList)(CKeltorPool*),
                                                  const zt::LogSite& site) {
  if (!pPool) {
    zt_LogHandedInNull("pPool", site);
    return nullptr;
  }
  if (rArrArgs.GetSize() != 1)
    return pPool->CreateError("Takes exactly %d argument(s).  Passed in %d instead.", 1, rArrArgs.GetSize());
  CKeltorValue* lvInput = rArrArgs[ARG_INDEXED_SET].get();
  if (!lvInput) {
    zt_LogHandedInNull("rArrArgs[ARG_INDEXED_SET]", site);
    return nullptr;
  }
  KeltorPtr<CKeltorValue> itInput =
      lvInput->Implements<CKeltorIterableInterface>() ? keltor::GetIterator(lvInput) : nullptr;
  if (!itInput || KeltorIsFailure(itInput)) return pPool->CreateError("%s is not iterable.", lvInput->ToSafeDebugCStr());
  KeltorPtr<CKeltorValue> kvList = pfCreateList(pPool);
  if (!kvList) {
    zt_LogCreationFailed("kvList", site);
    return nullptr;
  }
  while (true) {
    KeltorPtr<CKeltorValue> kvInputValue = keltor::GetNext(itInput.get());
    if (!kvInputValue) {
      zt_LogIsNull("kvInputValue", site);
      return nullptr;
    }
    if (kvInputValue->IsEndOfIter()) break;
    if (!keltor::AppendListItem(kvList.get(), kvInputValue.get())) {
      zt_LogCallFailed("kvList->AppendListItem(kvInputValue)", site);
      return nullptr;
    }
  }
  return kvList;
}

bool TakeValueArg(const CKeltorValue* lvSelf, const CKeltorArray& rArgs, KeltorPtr<CKeltorValue>& rlvValue,
                  KeltorPtr<CKeltorValue>& rlvFailure, const zt::LogSite& site) {
  CKeltorPool* pPool = lvSelf->GetPool();
  KeltorPtr<CKeltorValue> lvResult;
  if (rArgs.GetSize() != 1) {
    lvResult = CountMismatch(pPool, rArgs.GetSize(), 1);
  } else if (!rArgs[0]) {
    zt_LogHandedInNull("lvArg", site);
  } else {
    rlvValue = rArgs[0];
    return true;
  }
  lvSelf->LogErrorIn("lvResult", FailureMessage(lvResult.get()), site);
  rlvFailure = lvResult;
  return false;
}

KeltorPtr<CKeltorValue> IndexedSetContains_CallAsMethod(CKeltorPool* pPool, CKeltorValue* lvSelf,
                                                        const CKeltorArray& rArrArgs) {
  const zt::LogSite site(kContainsSite);
  KeltorPtr<CKeltorValue> lvAnswer;
  if (!CheckMembershipCall(pPool, lvSelf, rArrArgs, lvAnswer, site)) return lvAnswer;
  return KeltorPtr<CKeltorValue>(pPool->GetBool(keltor::Contains(lvSelf, rArrArgs[0].get())));
}

KeltorPtr<CKeltorValue> IndexedSetContainsValueOfType_CallAsMethod(CKeltorPool* pPool, CKeltorValue* lvSelf,
                                                                   const CKeltorArray& rArrArgs) {
  const zt::LogSite site(kContainsValueOfTypeSite);
  KeltorPtr<CKeltorValue> lvAnswer;
  if (!CheckMembershipCall(pPool, lvSelf, rArrArgs, lvAnswer, site)) return lvAnswer;
  // Only a type has values of it: anything else is held by no container.
  CKVType* lvType = KeltorCast<CKVType>(rArrArgs[0].get());
  return KeltorPtr<CKeltorValue>(pPool->GetBool(lvType && keltor::ContainsValueOfType(lvSelf, lvType)));
}

KeltorPtr<CKeltorValue> IndexedSetIndexOf_CallAsMethod(CKeltorPool* pPool, CKeltorValue* lvSelf,
                                                       const CKeltorArray& rArrArgs) {
  const zt::LogSite site(kIndexOfSite);
  KeltorPtr<CKeltorValue> lvAnswer;
  if (!CheckElementCall(pPool, lvSelf, rArrArgs, 1, 3, lvAnswer, site)) return lvAnswer;
  CKeltorValue* lvValueToCheck = rArrArgs[0].get();
  if (!lvValueToCheck) {
    zt_LogIsNull("lvValueToCheck", site);
    return nullptr;
  }
  int32_t nLower = 0;
  int32_t nUpper = -1;
  if (!ReadBound(rArrArgs, 1, 0, "lvLowerBound", "lvLowerBoundInt", nLower, site)) return nullptr;
  if (!ReadBound(rArrArgs, 2, -1, "lvUpperBound", "lvUpperBoundInt", nUpper, site)) return nullptr;
  KeltorPtr<CKeltorValue> lvIndex = CKVInt::Create(pPool, keltor::GetIndex(lvSelf, lvValueToCheck, nLower, nUpper));
  if (!lvIndex) zt_LogCreationFailed("lvIndex", site);
  return lvIndex;
}

KeltorPtr<CKeltorValue> IndexedSetGetArbitraryValue_CallAsMethod(CKeltorPool* pPool, CKeltorValue* lvSelf,
                                                                 const CKeltorArray& rArrArgs) {
  const zt::LogSite site(kGetArbitraryValueSite);
  KeltorPtr<CKeltorValue> lvAnswer;
  if (!CheckElementCall(pPool, lvSelf, rArrArgs, 0, 0, lvAnswer, site)) return lvAnswer;
  // The bound is asked again each step: reading a value may run code that changes the container.
  for (int32_t nIndex = 0; nIndex < keltor::GetIndexUpperBound(lvSelf); ++nIndex) {
    if (keltor::IsValidIndex(lvSelf, nIndex)) return keltor::GetIndexedValue(lvSelf, nIndex);
  }
  return KeltorPtr<CKeltorValue>(pPool->GetNull());
}

KeltorPtr<CKeltorValue> CreateQuery_IndexedSetContains(CKeltorPool* pPool, CKVString* lvName) {
  return MakeQuery(pPool, lvName, &NoLiveInstance<kContainsLive>, &IndexedSetContains_CallAsMethod);
}

KeltorPtr<CKeltorValue> CreateQuery_IndexedSetContainsValueOfType(CKeltorPool* pPool, CKVString* lvName) {
  return MakeQuery(pPool, lvName, &NoLiveInstance<kContainsValueOfTypeLive>,
                   &IndexedSetContainsValueOfType_CallAsMethod);
}

KeltorPtr<CKeltorValue> CreateQuery_IndexedSetIndexOf(CKeltorPool* pPool, CKVString* lvName) {
  return MakeQuery(pPool, lvName, &NoLiveInstance<kIndexOfLive>, &IndexedSetIndexOf_CallAsMethod);
}

KeltorPtr<CKeltorValue> CreateQuery_IndexedSetGetArbitraryValue(CKeltorPool* pPool, CKVString* lvName) {
  return MakeQuery(pPool, lvName, &NoLiveInstance<kGetArbitraryValueLive>,
                   &IndexedSetGetArbitraryValue_CallAsMethod);
}

}  // namespace keltor
