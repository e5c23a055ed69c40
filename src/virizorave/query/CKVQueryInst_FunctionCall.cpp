#include "virizorave/query/CKVQueryInst_FunctionCall.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_FunctionCall, "QueryInst_FunctionCall", CKVQueryInstIdempotent::GetStaticTypeData())
