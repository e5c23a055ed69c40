#include "virizorave/core/KeltorConvertArgs.h"

#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVBool.h"
#include "virizorave/values/CKVColor.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/values/CKVVec2D.h"
#include "virizorave/values/CKVVec3D.h"
#include "virizorave/context/CKeltorPool.h"

namespace {

constexpr zt::LogSiteName kConvertArgSite{"KV_ConvertArg", "KeltorConvertArgs"};

// The argument converted to the pool's type of T, as a T; null when it does not convert. The
// converted temporary, when one was made, is held by rlvHolder.
template <typename T>
T* ConvertArgTo(CKeltorValue* lvArg, KeltorPtr<CKeltorValue>& rlvHolder) {
  if (T* lvSame = KeltorCast<T>(lvArg)) return lvSame;
  CKeltorPool* pPool = lvArg->GetPool();
  CKVType* lvType = pPool ? pPool->GetRegisteredType<T>() : nullptr;
  if (!lvType) return nullptr;
  rlvHolder = lvArg->ConvertTo(lvType, nullptr);
  return KeltorCast<T>(rlvHolder.get());
}

KeltorPtr<CKeltorValue> Refuse(CKeltorValue* lvArg, const char* szCheck, const char* szFailure) {
  if (szCheck) keltor::LogCheckIn("%s is NULL in %s", szCheck, kConvertArgSite);
  return CKVError::CreateF(lvArg->GetPool(), szFailure, lvArg->ToSafeDebugCStr());
}

bool IsHandedIn(const CKeltorValue* lvArg) {
  if (lvArg) return true;
  keltor::LogCheckIn("Handed in NULL %s to %s", "lvArg", kConvertArgSite);
  return false;
}

template <typename T, typename TOut, typename FGet>
KeltorPtr<CKeltorValue> ConvertArgWith(CKeltorValue* lvArg, TOut& rOut, const char* szCheck, const char* szFailure,
                                       FGet fnGet) {
  if (!IsHandedIn(lvArg)) return nullptr;
  KeltorPtr<CKeltorValue> lvHolder;
  T* lvConverted = ConvertArgTo<T>(lvArg, lvHolder);
  if (!lvConverted) return Refuse(lvArg, szCheck, szFailure);
  rOut = fnGet(lvConverted);
  return KeltorPtr<CKeltorValue>(lvArg);
}

}  // namespace

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, bool& rbOut) {
  return ConvertArgWith<CKVBool>(lvArg, rbOut, "lvBool", "%s cannot be converted to a bool.",
                                 [](CKVBool* lv) { return lv->GetValue(); });
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, int32_t& rnOut) {
  return ConvertArgWith<CKVInt>(lvArg, rnOut, "lvInt", "%s cannot be converted to an int.",
                                [](CKVInt* lv) { return lv->GetValue(); });
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, int64_t& rn64Out) {
  return ConvertArgWith<CKVInt64>(lvArg, rn64Out, "lvInt64", "%s cannot be converted to an int64.",
                                  [](CKVInt64* lv) { return lv->GetValue(); });
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, float& rfOut) {
  return ConvertArgWith<CKVFloat>(lvArg, rfOut, "lvFloat", "%s cannot be converted to a float.",
                                  [](CKVFloat* lv) { return lv->GetValue(); });
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CZTVec2D& rvOut) {
  return ConvertArgWith<CKVVec2D>(lvArg, rvOut, "lvVec2D", "%s cannot be converted to a Vec2D.",
                                  [](CKVVec2D* lv) { return lv->GetValue(); });
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CZTVec3D& rvOut) {
  return ConvertArgWith<CKVVec3D>(lvArg, rvOut, "lvVec3D", "%s cannot be converted to a Vec3D.",
                                  [](CKVVec3D* lv) { return lv->GetValue(); });
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CColor& rOut) {
  return ConvertArgWith<CKVColor>(lvArg, rOut, "lvColor", "%s cannot be converted to a Color.",
                                  [](CKVColor* lv) { return lv->GetValue(); });
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, KeltorPtr<CKeltorValue>& rlvOut) {
  if (!IsHandedIn(lvArg)) return nullptr;
  rlvOut = lvArg;
  return KeltorPtr<CKeltorValue>(lvArg);
}

KeltorPtr<CKeltorValue> KV_ConvertArg(CKeltorValue* lvArg, CKVType*& rlvOut) {
  CKeltorValue* lvType = nullptr;
  KeltorPtr<CKeltorValue> lvResult = keltor::ConvertTypedArg(lvArg, CKVType::GetStaticTypeData(), lvType);
  if (lvArg) rlvOut = static_cast<CKVType*>(lvType);
  return lvResult;
}

namespace keltor {

KeltorPtr<CKeltorValue> ConvertTypedArg(CKeltorValue* lvArg, const CKeltorTypeData* pTypeData,
                                        CKeltorValue*& rlvOut) {
  if (!IsHandedIn(lvArg)) return nullptr;
  rlvOut = lvArg->IsInstanceOfTypeData(pTypeData) ? lvArg : nullptr;
  if (!rlvOut) return Refuse(lvArg, "rlvValue", "%s not the correct type of value.");
  return KeltorPtr<CKeltorValue>(lvArg);
}

KeltorPtr<CKeltorValue> ConvertObjectArg(CKeltorValue* lvArg, const CKeltorTypeData* pObjectTypeData,
                                         CKeltorValue*& rlvOut) {
  if (!IsHandedIn(lvArg)) return nullptr;
  if (lvArg->IsInstanceOfTypeData(pObjectTypeData)) {
    rlvOut = lvArg;
  } else if (lvArg->IsNull()) {
    rlvOut = nullptr;
  } else {
    return Refuse(lvArg, nullptr, "%s is not an object.");
  }
  return KeltorPtr<CKeltorValue>(lvArg);
}

void LogCheckIn(const char* szShape, const char* szExpr, const zt::LogSite& site) {
  CLogSource& rSource = GetVerificationLogSource();
  if (!rSource.Admits(ZT_LOG_ERROR)) return;
  zt_Log(&rSource, ZT_LOG_ERROR, site, szShape, szExpr, site.FunctionName().szText);
}

}  // namespace keltor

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
