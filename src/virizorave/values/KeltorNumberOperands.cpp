#include "virizorave/values/KeltorNumberOperands.h"

#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"

namespace keltor {

bool GetIntegerOperand(const CKeltorValue* lvValue, int64_t& rn64Value) {
  if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvValue)) return rn64Value = lvInt->GetValue(), true;
  if (const CKVInt64* lvInt64 = KeltorCast<CKVInt64>(lvValue)) return rn64Value = lvInt64->GetValue(), true;
  return false;
}

bool GetInt32Operand(const CKeltorValue* lvValue, int32_t& rnValue) {
  const CKVInt* lvInt = KeltorCast<CKVInt>(lvValue);
  if (!lvInt) return false;
  rnValue = lvInt->GetValue();
  return true;
}

KeltorPtr<CKeltorValue> MakeIntegerOfType(CKeltorPool* pPool, const CKeltorTypeData* pTarget, int64_t n64, int32_t n32) {
  if (pTarget == CKVInt::GetStaticTypeData()) return CKVInt::Create(pPool, n32);
  if (pTarget == CKVInt64::GetStaticTypeData()) return CKVInt64::Create(pPool, n64);
  return nullptr;
}

namespace {

template <typename T, typename TOut>
bool ConvertTo(CKeltorValue* lvValue, TOut& rOut) {
  if (!lvValue) return false;
  if (const T* lvSame = KeltorCast<T>(lvValue)) return rOut = lvSame->GetValue(), true;
  CKeltorPool* pPool = lvValue->GetPool();
  CKVType* lvType = pPool ? pPool->GetRegisteredType<T>() : nullptr;
  if (!lvType) return false;
  KeltorPtr<CKeltorValue> lvConverted = lvValue->ConvertTo(lvType, nullptr);
  const T* lvResult = KeltorCast<T>(lvConverted.get());
  if (!lvResult) return false;
  rOut = lvResult->GetValue();
  return true;
}

}  // namespace

bool ConvertToInt32(CKeltorValue* lvValue, int32_t& rnValue) { return ConvertTo<CKVInt>(lvValue, rnValue); }
bool ConvertToInt64(CKeltorValue* lvValue, int64_t& rn64Value) { return ConvertTo<CKVInt64>(lvValue, rn64Value); }

KeltorPtr<CKeltorValue> MakeInt(CKeltorPool* pPool, int32_t nValue) { return CKVInt::Create(pPool, nValue); }
KeltorPtr<CKeltorValue> MakeInt64(CKeltorPool* pPool, int64_t n64Value) { return CKVInt64::Create(pPool, n64Value); }

}  // namespace keltor
