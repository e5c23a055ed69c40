#include "virizorave/query/CKVQueryExpr_Subscript.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Subscript, "QueryExpr_Subscript", CKVQueryExpr::GetStaticTypeData())
