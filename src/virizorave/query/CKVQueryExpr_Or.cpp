#include "virizorave/query/CKVQueryExpr_Or.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Or, "QueryExpr_Or", CKVQueryExpr::GetStaticTypeData())
