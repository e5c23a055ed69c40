#include "virizorave/CKVQueryExprCache.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprCache, "QueryExprCache", nullptr)
