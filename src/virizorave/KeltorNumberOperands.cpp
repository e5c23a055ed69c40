#include "virizorave/KeltorNumberOperands.h"

#include "virizorave/CKeltorValue.h"

namespace keltor {

bool GetIntegerOperand(const CKeltorValue* /*lvValue*/, int64_t& /*rn64Value*/) { return false; }
bool GetInt32Operand(const CKeltorValue* /*lvValue*/, int32_t& /*rnValue*/) { return false; }
KeltorPtr<CKeltorValue> MakeIntegerOfType(CKeltorPool* /*pPool*/, const CKeltorTypeData* /*pTarget*/, int64_t /*n64*/,
                                          int32_t /*n32*/) {
  return nullptr;
}
bool ConvertToInt32(CKeltorValue* /*lvValue*/, int32_t& /*rnValue*/) { return false; }
bool ConvertToInt64(CKeltorValue* /*lvValue*/, int64_t& /*rn64Value*/) { return false; }
KeltorPtr<CKeltorValue> MakeInt(CKeltorPool* /*pPool*/, int32_t /*nValue*/) { return nullptr; }
KeltorPtr<CKeltorValue> MakeInt64(CKeltorPool* /*pPool*/, int64_t /*n64Value*/) { return nullptr; }

}  // namespace keltor
