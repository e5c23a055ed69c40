#include "virizorave/query/CKVQueryInstIdempotent.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInstIdempotent, "QueryInstIdempotent", CKVQueryInst::GetStaticTypeData())
