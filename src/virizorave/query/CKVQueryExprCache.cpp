#include "virizorave/query/CKVQueryExprCache.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprCache, "QueryExprCache", nullptr)
