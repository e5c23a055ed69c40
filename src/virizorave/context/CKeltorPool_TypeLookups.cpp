// The read-only type lookups of an engine context that the value code and the stream reader use.
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorTypeData.h"

CKVType* CKeltorTypeData::GetPoolTypeID(const CKeltorPool* pPool) const {
  return pPool ? pPool->GetRegisteredType(this) : nullptr;
}
