#include "virizorave/values/KeltorNumberFormat.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "virizorave/values/CKVBool.h"
#include "virizorave/core/CKVError.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorArray.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorConvertArgs.h"

namespace keltor {

namespace {

constexpr const char* kFormatNumberUsage = "number.formatNumber(numDecimals=0, useCommas=false)";
constexpr const char* kFormatCentsUsage = "number.formatCents()";

// Every other string reaches scripts interned, so these do as well.
KeltorPtr<CKeltorValue> MakeString(CKeltorPool* pPool, const CZTString& str) { return pPool->GetString(str.c_str()); }

CZTString ZeroDecimals(int32_t nNumDecimals) {
  if (nNumDecimals <= 0) return CZTString();
  // Appended in place: g++ 12 warns (-Wrestrict, falsely) on the sum of two temporaries here.
  CZTString strDecimals(".");
  strDecimals.append(static_cast<std::size_t>(nNumDecimals), '0');
  return strDecimals;
}

}  // namespace

CZTString InsertThousandsCommas(const CZTString& strNumber) {
  const std::size_t nPoint = strNumber.find('.');
  const std::size_t nIntEnd = nPoint == CZTString::npos ? strNumber.size() : nPoint;
  const std::size_t nDigitsStart = (!strNumber.empty() && strNumber[0] == '-') ? 1 : 0;
  if (nIntEnd - nDigitsStart <= 3) return strNumber;
  CZTString strOut = strNumber.substr(0, nDigitsStart);
  const std::size_t nDigits = nIntEnd - nDigitsStart;
  for (std::size_t i = 0; i < nDigits; ++i) {
    if (i > 0 && (nDigits - i) % 3 == 0) strOut += ',';
    strOut += strNumber[nDigitsStart + i];
  }
  strOut += strNumber.substr(nIntEnd);
  return strOut;
}

KeltorPtr<CKeltorValue> Query_formatNumber(CKeltorPool* lpObjPool, CKeltorValue* lvSelf,
                                           const CKeltorArray& rArrArgs) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!lvSelf) return lpObjPool->CreateError("Usage: %s - Not called as a bound method.", kFormatNumberUsage);
  const int32_t nNumArgs = rArrArgs.GetSize();
  if (nNumArgs > 2)
    return lpObjPool->CreateError("Usage: %s - Called on %s with %d args.", kFormatNumberUsage,
                                  lvSelf->ToSafeDebugCStr(), nNumArgs);
  int32_t nNumDecimals = 0;
  bool bUseCommas = false;
  if (nNumArgs >= 1) {
    CKeltorValue* lvDecimals = rArrArgs[0].get();
    if (!lvDecimals || KeltorIsFailure(KV_ConvertArg(lvDecimals, nNumDecimals))) {
      const CZTString strSelf = CKeltorValue::SafeToDebugString(lvSelf);
      return lpObjPool->CreateError("Usage: %s - Called on %s with non-int numDecimals=%s.", kFormatNumberUsage,
                                    strSelf.c_str(), CKeltorValue::SafeToDebugString(lvDecimals).c_str());
    }
  }
  if (nNumArgs >= 2) {
    CKeltorValue* lvCommas = rArrArgs[1].get();
    KeltorPtr<CKVBool> lvBool = lvCommas ? lvCommas->ToBoolValue() : nullptr;
    if (!lvBool) {
      const CZTString strSelf = CKeltorValue::SafeToDebugString(lvSelf);
      return lpObjPool->CreateError("Usage: %s - Called on %s with non-bool useCommas=%s.", kFormatNumberUsage,
                                    strSelf.c_str(), CKeltorValue::SafeToDebugString(lvCommas).c_str());
    }
    bUseCommas = lvBool->GetValue();
  }

  CZTString strNumber;
  if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvSelf)) {
    strNumber = StringPrintf("%d", lvInt->GetValue()) + ZeroDecimals(nNumDecimals);
  } else if (const CKVInt64* lvInt64 = KeltorCast<CKVInt64>(lvSelf)) {
    strNumber = StringPrintf("%lld", static_cast<long long>(lvInt64->GetValue())) + ZeroDecimals(nNumDecimals);
  } else if (const CKVFloat* lvFloat = KeltorCast<CKVFloat>(lvSelf)) {
    if (nNumDecimals < 0 || nNumDecimals > 99)
      return lpObjPool->CreateError("Can't convert a number with %d decimal places to a string.", nNumDecimals);
    strNumber = StringPrintf("%.*f", nNumDecimals, static_cast<double>(lvFloat->GetValue()));
  } else {
    return lpObjPool->CreateError("Usage: %s - Called on non-number %s with %d args.", kFormatNumberUsage,
                                  lvSelf->ToSafeDebugCStr(), nNumArgs);
  }
  if (bUseCommas) strNumber = InsertThousandsCommas(strNumber);
  return MakeString(lpObjPool, strNumber);
}

KeltorPtr<CKeltorValue> Query_formatCents(CKeltorPool* lpObjPool, CKeltorValue* lvSelf,
                                          const CKeltorArray& rArrArgs) {
  if (!ZT_CHECK_HANDED_IN(lpObjPool)) return nullptr;
  if (!lvSelf) return lpObjPool->CreateError("Usage: %s - Not called as a bound method.", kFormatCentsUsage);
  const int32_t nNumArgs = rArrArgs.GetSize();
  if (nNumArgs != 0)
    return lpObjPool->CreateError("Usage: %s - Called on %s with %d args.", kFormatCentsUsage,
                                  lvSelf->ToSafeDebugCStr(), nNumArgs);
  int64_t n64Cents = 0;
  if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvSelf)) {
    n64Cents = lvInt->GetValue();
  } else if (const CKVInt64* lvInt64 = KeltorCast<CKVInt64>(lvSelf)) {
    n64Cents = lvInt64->GetValue();
  } else {
    return lpObjPool->CreateError("Usage: %s - Called on non-integer %s with %d args.", kFormatCentsUsage,
                                  lvSelf->ToSafeDebugCStr(), nNumArgs);
  }
  // Magnitudes in unsigned arithmetic: the smallest int64 has no positive counterpart.
  const bool bNegative = n64Cents < 0;
  const uint64_t nMagnitude = bNegative ? 0 - static_cast<uint64_t>(n64Cents) : static_cast<uint64_t>(n64Cents);
  CZTString strNumber = StringPrintf("%s%" PRIu64 ".%02u", bNegative ? "-" : "", nMagnitude / 100,
                                     static_cast<unsigned>(nMagnitude % 100));
  CZTString strDollars("$");
  strDollars += InsertThousandsCommas(strNumber);
  return MakeString(lpObjPool, strDollars);
}

}  // namespace keltor
