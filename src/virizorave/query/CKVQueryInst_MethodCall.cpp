#include "virizorave/query/CKVQueryInst_MethodCall.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_MethodCall, "QueryInst_MethodCall", CKVQueryInstIdempotent::GetStaticTypeData())
