#include "virizorave/query/CKVQueryExpr_Self.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Self, "QueryExpr_Self", CKVQueryExpr::GetStaticTypeData())
