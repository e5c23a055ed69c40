#include "virizorave/query/CKVQueryExpr_Find.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Find, "QueryExpr_Find", CKVQueryExpr::GetStaticTypeData())
