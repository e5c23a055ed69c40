#include "virizorave/query/CKVQueryExpr_And.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_And, "QueryExpr_And", CKVQueryExpr::GetStaticTypeData())
