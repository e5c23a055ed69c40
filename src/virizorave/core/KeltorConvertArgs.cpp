#include "virizorave/core/KeltorConvertArgs.h"

#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/values/CKVVec2D.h"
#include "virizorave/values/CKVVec3D.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/values/KeltorNumberOperands.h"

namespace {

// The argument converted to the pool's type of T, as a T; null when it does not convert.
template <typename T>
T* ConvertArgTo(CKeltorValue* lvArg, KeltorPtr<CKeltorValue>& rlvHolder) {
  if (T* lvSame = KeltorCast<T>(lvArg)) return lvSame;
  CKeltorPool* pPool = lvArg->GetPool();
  CKVType* lvType = pPool ? pPool->GetRegisteredType<T>() : nullptr;
  if (!lvType) return nullptr;
  rlvHolder = lvArg->ConvertTo(lvType, nullptr);
  return KeltorCast<T>(rlvHolder.get());
}

template <typename T, typename TOut, typename FGet>
KeltorPtr<CKeltorValue> ConvertArgWith(CKeltorValue* lvArg, TOut& rOut, const char* szFailure, FGet fnGet) {
  if (!ZT_CHECK_HANDED_IN(lvArg)) return nullptr;
  KeltorPtr<CKeltorValue> lvHolder;
  T* lvConverted = ConvertArgTo<T>(lvArg, lvHolder);
  if (!lvConverted) return CKVError::CreateF(lvArg->GetPool(), szFailure, lvArg->ToSafeDebugCStr());
  rOut = fnGet(lvConverted);
  return KeltorPtr<CKeltorValue>(lvConverted);
}

}  // namespace

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, float& rfOut) {
  return ConvertArgWith<CKVFloat>(lvArg, rfOut, "%s cannot be converted to a float.",
                                  [](CKVFloat* lv) { return lv->GetValue(); });
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, int32_t& rnOut) {
  if (!ZT_CHECK_HANDED_IN(lvArg)) return nullptr;
  if (!keltor::ConvertToInt32(lvArg, rnOut))
    return CKVError::CreateF(lvArg->GetPool(), "%s cannot be converted to an int.", lvArg->ToSafeDebugCStr());
  return KeltorPtr<CKeltorValue>(lvArg->GetPool()->GetTrue());
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, int64_t& rn64Out) {
  if (!ZT_CHECK_HANDED_IN(lvArg)) return nullptr;
  if (!keltor::ConvertToInt64(lvArg, rn64Out))
    return CKVError::CreateF(lvArg->GetPool(), "%s cannot be converted to an int64.", lvArg->ToSafeDebugCStr());
  return KeltorPtr<CKeltorValue>(lvArg->GetPool()->GetTrue());
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CZTVec2D& rvOut) {
  return ConvertArgWith<CKVVec2D>(lvArg, rvOut, "%s cannot be converted to a Vec2D.",
                                  [](CKVVec2D* lv) { return lv->GetValue(); });
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CZTVec3D& rvOut) {
  return ConvertArgWith<CKVVec3D>(lvArg, rvOut, "%s cannot be converted to a Vec3D.",
                                  [](CKVVec3D* lv) { return lv->GetValue(); });
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CKVType*& rlvOut) {
  if (!ZT_CHECK_HANDED_IN(lvArg)) return nullptr;
  CKVType* rlvValue = KeltorCast<CKVType>(lvArg);
  if (!ZT_CHECK_NOT_NULL(rlvValue))
    return CKVError::CreateF(lvArg->GetPool(), "%s not the correct type of value.", lvArg->ToSafeDebugCStr());
  rlvOut = rlvValue;
  return KeltorPtr<CKeltorValue>(rlvValue);
}

namespace keltor {

void LogErrorValue(CLogSource& rSource, const char* szExpr, const CKeltorValue* lvFailure,
                   const zt::LogSite& site) {
  if (!g_LogSrc_Verification.Admits(ZT_LOG_ERROR)) return;
  CZTString strText = "NULL VALUE";
  if (const CKVError* lvError = KeltorCast<CKVError>(lvFailure)) {
    strText = CKVString::CStr(lvError->GetMessage()) ? CKVString::CStr(lvError->GetMessage()) : "";
  } else if (lvFailure) {
    strText = CKeltorValue::SafeToDebugString(lvFailure);
  }
  zt_Log(&rSource, ZT_LOG_ERROR, site,
         "ERROR (%s): %s", szExpr, strText.c_str());
}

const char* ConvertArgsFailureText(std::size_t nCount) {
  switch (nCount) {
    case 2: return "Failed to convert one of the two arguments.";
    case 3: return "Failed to convert one of the three arguments.";
    case 4: return "Failed to convert one of the four arguments.";
    case 5: return "Failed to convert one or more of the five arguments.";
    case 6: return "Failed to convert one or more of the six arguments.";
    default: return "Failed to convert one or more of the seven arguments.";
  }
}

KeltorPtr<CKeltorValue> CountMismatch(CKeltorPool* pPool, int32_t nGot, std::size_t nExpected) {
  return CKVError::CreateF(pPool, "Got %d args when expecting exactly %zu", nGot, nExpected);
}

KeltorPtr<CKeltorValue> ConversionFailure(CKeltorPool* pPool, std::size_t nCount) {
  return CKVError::CreateF(pPool, "%s", ConvertArgsFailureText(nCount));
}

KeltorPtr<CKeltorValue> Success(CKeltorPool* pPool) { return KeltorPtr<CKeltorValue>(pPool->GetTrue()); }

KeltorPtr<CKeltorValue> DefaultConstructor(CKeltorPool* pPool, CKVType* lvType, const CKeltorArray& rArrArgs) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvType)) return nullptr;
  if (rArrArgs.GetSize() != 1) {
    lvType->LogCheck("%s is false in %s", "rArrArgs.GetSize() == 1");
    return KeltorPtr<CKeltorValue>(pPool->GetNotImplemented());
  }
  CKeltorValue* lvInput = rArrArgs[0].get();
  if (!lvInput) {
    lvType->LogCheck("Handed in NULL %s to %s", "lvInput");
    return nullptr;
  }
  KeltorPtr<CKeltorValue> lvResult = lvInput->ConvertTo(lvType, nullptr);
  if (lvResult && lvResult->IsNotImplemented())
    return CKVError::CreateF(pPool, "Cannot convert %s to a value of type %s", lvInput->ToSafeDebugCStr(),
                             lvType->ToSafeDebugCStr());
  return lvResult;
}

}  // namespace keltor
