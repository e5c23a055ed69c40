#include "virizorave/query/CKVQueryInst_MemberFunction.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_MemberFunction, "QueryInst_MemberFunction", CKVQueryInstIdempotent::GetStaticTypeData())
