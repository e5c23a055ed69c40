#include "virizorave/query/CKVQueryExpr_Literal.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Literal, "QueryExpr_Literal", CKVQueryExpr::GetStaticTypeData())
