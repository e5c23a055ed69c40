#include "virizorave/query/CKVQueryExpr_Variable.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Variable, "QueryExpr_Variable", CKVQueryExpr::GetStaticTypeData())
