#include "virizorave/callables/CKVQueryFromExpr.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryFromExpr, "QueryFromExpr", nullptr)
