// The integer operands of mixed arithmetic: the record and scalar values that compute with ints
// and int64s read them here, and make integer results here, so that they need not know the
// integer classes themselves.
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"

class CKeltorValue;
class CKeltorPool;
class CKeltorTypeData;

namespace keltor {

// True for an int or an int64 value, with its number.
bool GetIntegerOperand(const CKeltorValue* lvValue, int64_t& rn64Value);
// True for an int value (32 bits) only.
bool GetInt32Operand(const CKeltorValue* lvValue, int32_t& rnValue);
// A new int (n32) or int64 (n64) when pTarget is the int or int64 type, else null.
KeltorPtr<CKeltorValue> MakeIntegerOfType(CKeltorPool* pPool, const CKeltorTypeData* pTarget, int64_t n64, int32_t n32);
// The value converted to the pool's int (int64) type, through the generic conversion.
bool ConvertToInt32(CKeltorValue* lvValue, int32_t& rnValue);
bool ConvertToInt64(CKeltorValue* lvValue, int64_t& rn64Value);
KeltorPtr<CKeltorValue> MakeInt(CKeltorPool* pPool, int32_t nValue);
KeltorPtr<CKeltorValue> MakeInt64(CKeltorPool* pPool, int64_t n64Value);

}  // namespace keltor
