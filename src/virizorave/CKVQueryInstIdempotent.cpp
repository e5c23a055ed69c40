#include "virizorave/CKVQueryInstIdempotent.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInstIdempotent, "QueryInstIdempotent", CKVQueryInst::GetStaticTypeData())
