#include "virizorave/query/CKVQueryInst_ExprCache.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_ExprCache, "QueryInst_ExprCache", CKVQueryInst::GetStaticTypeData())
