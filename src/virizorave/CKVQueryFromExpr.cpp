#include "virizorave/CKVQueryFromExpr.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryFromExpr, "QueryFromExpr", nullptr)
