// The number queries "formatNumber" (int, int64 and float) and "formatCents" (int and int64): the
// number as text with a fixed count of decimals and optional thousands commas, or as dollars.
//
//   keltor::Query_formatNumber(pPool, lvInt /* 1234567 */, {2, true})   // "1,234,567.00"
//   keltor::Query_formatCents(pPool, lvInt /* -123456 */, {})           // "$-1,234.56"
//
// Misuse answers an error value naming the usage; the result is a new string value.
#pragma once

#include "virizorave/callables/KeltorFunctionTypes.h"
#include "ztcommon/CZTString.h"

namespace keltor {

KeltorPtr<CKeltorValue> Query_formatNumber(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);
KeltorPtr<CKeltorValue> Query_formatCents(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, const CKeltorArray& rArrArgs);

// Puts "," every three digits into the integer part (the text before the first "."), never
// directly after a leading "-".
CZTString InsertThousandsCommas(const CZTString& strNumber);

}  // namespace keltor
