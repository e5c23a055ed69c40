#include "virizorave/query/CKVQueryExpr_UnaryOp.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_UnaryOp, "QueryExpr_UnaryOp", CKVQueryExpr::GetStaticTypeData())
