#include "virizorave/values/KeltorNumberFormat.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/core/KeltorConvertArgs.h"
#include "virizorave/values/CKVBool.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/CInt.h"
#include "ztcommon/ZTLogSources.h"
#include "ztcommon/ZTTextForms.h"

namespace keltor {

namespace {

constexpr const char* kFormatNumberUsage = "number.formatNumber(numDecimals=0, useCommas=false)";
constexpr const char* kFormatCentsUsage = "number.formatCents()";
constexpr zt::LogSiteName kFormatNumberSite{"keltor::Query_formatNumber", "KeltorNumberFormat"};
constexpr zt::LogSiteName kFormatCentsSite{"keltor::Query_formatCents", "KeltorNumberFormat"};
constexpr zt::LogSiteName kFormatNumberFnSite{"keltor::FormatNumber", "KeltorNumberFormat"};
constexpr zt::LogSiteName kFormatCentsFnSite{"keltor::FormatCents", "KeltorNumberFormat"};
constexpr zt::LogSiteName kFinishFormatCentsSite{"keltor::FinishFormatCents", "KeltorNumberFormat"};

// Every other string reaches scripts interned, so these do as well.
KeltorPtr<CKeltorValue> MakeString(CKeltorPool* pPool, const CZTString& str, const zt::LogSite& site) {
  KeltorPtr<CKeltorValue> lvString = pPool->GetString(str.c_str());
  if (!lvString) LogCheckIn("Creation of %s failed in %s", "lvString", site);
  return lvString;
}

// The argument converted to the pool's type of T; null when it does not convert.
template <typename T>
KeltorPtr<T> ConvertArgument(CKeltorPool* pPool, CKeltorValue* lvArg) {
  CKVType* lvType = pPool->GetRegisteredType<T>();
  if (!lvType) return nullptr;
  KeltorPtr<CKeltorValue> lvConverted = lvArg->ConvertTo(lvType, nullptr);
  return KeltorPtr<T>(KeltorCast<T>(lvConverted.get()));
}

void AppendZeroDecimals(int32_t nNumDecimalPlaces, CZTString& strOutput) {
  if (nNumDecimalPlaces <= 0) return;
  strOutput += '.';
  strOutput.append(static_cast<std::size_t>(nNumDecimalPlaces), '0');
}

}  // namespace

void InsertThousandsSeparators(CZTString& strNumber) {
  const std::size_t nPoint = strNumber.find('.');
  const std::size_t p = nPoint == CZTString::npos ? strNumber.size() : nPoint;
  if (p <= 3) return;
  // Inserting at k leaves everything left of k in place, so the walk needs no correction.
  for (std::size_t k = p - 3; k >= 1; k -= 3) {
    if (k == 1 && strNumber[0] == '-') return;
    strNumber.insert(k, 1, ',');
    if (k < 3) return;
  }
}

bool FormatNumber(int32_t nInput, int32_t nNumDecimalPlaces, bool bUseCommas, CZTString& strOutput) {
  if (!CInt::ToString(nInput, strOutput)) {
    zt_LogCallFailed("CInt::ToString(nInput, strOutput)", kFormatNumberFnSite);
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kFormatNumberFnSite, "Couldn't convert %d to a string", nInput);
    return false;
  }
  AppendZeroDecimals(nNumDecimalPlaces, strOutput);
  if (bUseCommas) InsertThousandsSeparators(strOutput);
  return true;
}

bool FormatNumber(int64_t nInput, int32_t nNumDecimalPlaces, bool bUseCommas, CZTString& strOutput) {
  strOutput = StringPrintf("%lld", static_cast<long long>(nInput));
  AppendZeroDecimals(nNumDecimalPlaces, strOutput);
  if (bUseCommas) InsertThousandsSeparators(strOutput);
  return true;
}

bool FormatNumber(float fInput, int32_t nNumDecimalPlaces, bool bUseCommas, CZTString& strOutput) {
  if (!(nNumDecimalPlaces >= 0 && nNumDecimalPlaces < 100)) {
    zt_LogIsFalse("nNumDecimalPlaces >= 0 && nNumDecimalPlaces < 100", kFormatNumberFnSite);
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kFormatNumberFnSite,
              "Can't convert a number with %d decimal places to a string.", nNumDecimalPlaces);
    return false;
  }
  // "%.*f" as the "C" locale writes it: a comma-decimal process locale must not leak into scripts.
  strOutput = zt_FormatFixed(static_cast<double>(fInput), 0, nNumDecimalPlaces);
  if (bUseCommas) InsertThousandsSeparators(strOutput);
  return true;
}

bool FinishFormatCents(const CZTString& strDollars, int32_t nLeftoverCents, CZTString& strOutput) {
  CZTString strNumCents;
  if (!CInt::ToString(nLeftoverCents, strNumCents)) {
    zt_LogCallFailed("CInt::ToString(nLeftoverCents, strNumCents)", kFinishFormatCentsSite);
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kFinishFormatCentsSite, "Couldn't convert %d to string.",
              nLeftoverCents);
    return false;
  }
  if (nLeftoverCents < 10) strNumCents.insert(0, 1, '0');
  CZTString strAmount = strDollars;
  strAmount += '.';
  if (strNumCents.size() < 3) {
    strAmount += strNumCents;
    strAmount.append(2 - std::min<std::size_t>(2, strNumCents.size()), '0');
  } else {
    strAmount.append(strNumCents, 0, 2);
  }
  InsertThousandsSeparators(strAmount);
  strOutput = "$";
  strOutput += strAmount;
  return true;
}

bool FormatCents(int32_t nInput, CZTString& strOutput) {
  const int32_t nNumDollars = nInput / 100;
  // nInput - nNumDollars * 100 lies in -99 to 99 for every int, the smallest included.
  const int32_t nLeftoverCents = nInput % 100 < 0 ? -(nInput % 100) : nInput % 100;
  CZTString strNumDollars;
  if (nNumDollars == 0 && nInput < 0) {
    strNumDollars = "-0";
  } else if (!CInt::ToString(nNumDollars, strNumDollars)) {
    zt_LogCallFailed("CInt::ToString(nNumDollars, strNumDollars)", kFormatCentsFnSite);
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kFormatCentsFnSite, "Couldn't convert %d to string.", nNumDollars);
    return false;
  }
  return FinishFormatCents(strNumDollars, nLeftoverCents, strOutput);
}

bool FormatCents(int64_t nInput, CZTString& strOutput) {
  const int64_t nNumDollars = nInput / 100;
  const int32_t nLeftoverCents = static_cast<int32_t>(nInput % 100 < 0 ? -(nInput % 100) : nInput % 100);
  const CZTString strNumDollars = (nNumDollars == 0 && nInput < 0)
                                      ? StringPrintf("-%lld", 0LL)
                                      : StringPrintf("%lld", static_cast<long long>(nNumDollars));
  return FinishFormatCents(strNumDollars, nLeftoverCents, strOutput);
}

KeltorPtr<CKeltorValue> Query_formatNumber(CKeltorPool* lpObjPool, CKeltorValue* lvSelf,
                                           const CKeltorArray& rArrArgs) {
  if (!lpObjPool) {
    LogCheckIn("Handed in NULL %s to %s", "lpObjPool", kFormatNumberSite);
    return nullptr;
  }
  if (!lvSelf) return lpObjPool->CreateError("Usage: %s - Not called as a bound method.", kFormatNumberUsage);
  const int32_t nNumArgs = rArrArgs.GetSize();
  if (nNumArgs >= 3)
    return lpObjPool->CreateError("Usage: %s - Called on %s with %d args.", kFormatNumberUsage,
                                  lvSelf->ToSafeDebugCStr(), nNumArgs);
  int32_t nNumDecimals = 0;
  bool bUseCommas = false;
  if (nNumArgs >= 1) {
    CKeltorValue* lvDecimals = rArrArgs[0].get();
    if (!lvDecimals) {
      LogCheckIn("Handed in NULL %s to %s", "rArrArgs[0]", kFormatNumberSite);
      return nullptr;
    }
    KeltorPtr<CKVInt> lvInt = ConvertArgument<CKVInt>(lpObjPool, lvDecimals);
    if (!lvInt) {
      const CZTString strSelf = CKeltorValue::SafeToDebugString(lvSelf);
      return lpObjPool->CreateError("Usage: %s - Called on %s with non-int numDecimals=%s.", kFormatNumberUsage,
                                    strSelf.c_str(), lvDecimals->ToSafeDebugCStr());
    }
    nNumDecimals = lvInt->GetValue();
  }
  if (nNumArgs >= 2) {
    CKeltorValue* lvCommas = rArrArgs[1].get();
    if (!lvCommas) {
      LogCheckIn("Handed in NULL %s to %s", "rArrArgs[1]", kFormatNumberSite);
      return nullptr;
    }
    KeltorPtr<CKVBool> lvBool = ConvertArgument<CKVBool>(lpObjPool, lvCommas);
    if (!lvBool) {
      const CZTString strSelf = CKeltorValue::SafeToDebugString(lvSelf);
      return lpObjPool->CreateError("Usage: %s - Called on %s with non-bool useCommas=%s.", kFormatNumberUsage,
                                    strSelf.c_str(), lvCommas->ToSafeDebugCStr());
    }
    bUseCommas = lvBool->GetValue();
  }

  CZTString strOutput;
  if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvSelf)) {
    if (!FormatNumber(lvInt->GetValue(), nNumDecimals, bUseCommas, strOutput))
      return lpObjPool->CreateError("FormatNumber failed - Called on %s with int and %d args.",
                                    lvSelf->ToSafeDebugCStr(), nNumArgs);
  } else if (const CKVInt64* lvInt64 = KeltorCast<CKVInt64>(lvSelf)) {
    FormatNumber(lvInt64->GetValue(), nNumDecimals, bUseCommas, strOutput);
  } else if (const CKVFloat* lvFloat = KeltorCast<CKVFloat>(lvSelf)) {
    if (!FormatNumber(lvFloat->GetValue(), nNumDecimals, bUseCommas, strOutput)) {
      // "%g" as the "C" locale writes it, whatever the process locale.
      const CZTString strSelf = CKeltorValue::SafeToDebugString(lvSelf);
      const CZTString strFloat = zt_FormatFloat(static_cast<double>(lvFloat->GetValue()), 6);
      return lpObjPool->CreateError("FormatNumber failed - Called on %s with float %s and %d args.", strSelf.c_str(),
                                    strFloat.c_str(), nNumArgs);
    }
  } else {
    return lpObjPool->CreateError("Usage: %s - Called on non-number %s with %d args.", kFormatNumberUsage,
                                  lvSelf->ToSafeDebugCStr(), nNumArgs);
  }
  return MakeString(lpObjPool, strOutput, kFormatNumberSite);
}

KeltorPtr<CKeltorValue> Query_formatCents(CKeltorPool* lpObjPool, CKeltorValue* lvSelf,
                                          const CKeltorArray& rArrArgs) {
  if (!lpObjPool) {
    LogCheckIn("Handed in NULL %s to %s", "lpObjPool", kFormatCentsSite);
    return nullptr;
  }
  if (!lvSelf) return lpObjPool->CreateError("Usage: %s - Not called as a bound method.", kFormatCentsUsage);
  const int32_t nNumArgs = rArrArgs.GetSize();
  if (nNumArgs != 0)
    return lpObjPool->CreateError("Usage: %s - Called on %s with %d args.", kFormatCentsUsage,
                                  lvSelf->ToSafeDebugCStr(), nNumArgs);
  CZTString strOutput;
  if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvSelf)) {
    const int32_t nInput = lvInt->GetValue();
    if (!FormatCents(nInput, strOutput)) {
      LogCheckIn("Call %s failed in %s", "FormatCents(nInput, strOutput)", kFormatCentsSite);
      return nullptr;
    }
  } else if (const CKVInt64* lvInt64 = KeltorCast<CKVInt64>(lvSelf)) {
    const int64_t n64Input = lvInt64->GetValue();
    if (!FormatCents(n64Input, strOutput)) {
      LogCheckIn("Call %s failed in %s", "FormatCents(n64Input, strOutput)", kFormatCentsSite);
      return nullptr;
    }
  } else {
    return lpObjPool->CreateError("Usage: %s - Called on non-integer %s with %d args.", kFormatCentsUsage,
                                  lvSelf->ToSafeDebugCStr(), nNumArgs);
  }
  return MakeString(lpObjPool, strOutput, kFormatCentsSite);
}

}  // namespace keltor
