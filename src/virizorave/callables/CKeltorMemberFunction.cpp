#include "virizorave/callables/CKeltorMemberFunction.h"

#include "virizorave/core/CKVError.h"
#include "virizorave/context/CKeltorPool.h"

namespace keltor {

KeltorPtr<CKeltorValue> InvalidSelfError(CKeltorPool* lpObjPool, const CKeltorValue* lvSelf) {
  const CZTString strSelf = CKeltorValue::SafeToDebugString(lvSelf);
  return CKVError::CreateF(lpObjPool, "Called with invalid self %s", strSelf.c_str());
}

}  // namespace keltor
