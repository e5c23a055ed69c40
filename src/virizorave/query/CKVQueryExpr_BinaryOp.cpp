#include "virizorave/query/CKVQueryExpr_BinaryOp.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_BinaryOp, "QueryExpr_BinaryOp", CKVQueryExpr::GetStaticTypeData())
