#include "virizorave/query/CKVQueryExpr_PropPath.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_PropPath, "QueryExpr_PropPath", CKVQueryExpr::GetStaticTypeData())
