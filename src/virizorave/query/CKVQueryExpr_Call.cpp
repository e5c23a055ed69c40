#include "virizorave/query/CKVQueryExpr_Call.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Call, "QueryExpr_Call", CKVQueryExpr::GetStaticTypeData())
