// The number queries "formatNumber" (int, int64 and float) and "formatCents" (int and int64): the
// number as text with a fixed count of decimals and optional thousands separators, or as dollars.
//
//   keltor::Query_formatNumber(pPool, lvInt /* 1234567 */, {2, true})   // "1,234,567.00"
//   keltor::Query_formatCents(pPool, lvInt /* -123456 */, {})           // "$-1,234.56"
//
// Misuse answers an error value naming the usage; internal failures are logged and answer null.
// The texts never depend on the process locale.
#pragma once

#include <cstdint>

#include "virizorave/callables/KeltorFunctionTypes.h"
#include "ztcommon/CZTString.h"

namespace keltor {

KeltorPtr<CKeltorValue> Query_formatNumber(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorPtr<CKeltorValue> Query_formatCents(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);

// The number with nNumDecimalPlaces decimals (zeros for the whole numbers; none for a count of 0
// or less) and, when asked, thousands separators. The float form refuses counts outside 0 to 99.
bool FormatNumber(int32_t nInput, int32_t nNumDecimalPlaces, bool bUseCommas, CZTString& strOutput);
bool FormatNumber(int64_t nInput, int32_t nNumDecimalPlaces, bool bUseCommas, CZTString& strOutput);
bool FormatNumber(float fInput, int32_t nNumDecimalPlaces, bool bUseCommas, CZTString& strOutput);

// Cents as "$" dollars "." two cent digits, with separators; a negative amount keeps its "-"
// after the "$".
bool FormatCents(int32_t nInput, CZTString& strOutput);
bool FormatCents(int64_t nInput, CZTString& strOutput);
// REQUIRES: nLeftoverCents in 0 to 99.
bool FinishFormatCents(const CZTString& strDollars, int32_t nLeftoverCents, CZTString& strOutput);

// Puts "," every three digits into the integer part (the text before the first "."), never
// directly after a leading "-".
void InsertThousandsSeparators(CZTString& strNumber);

}  // namespace keltor
