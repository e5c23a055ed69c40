#include "virizorave/query/CKVQueryExpr_Switch.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Switch, "QueryExpr_Switch", CKVQueryExpr::GetStaticTypeData())
