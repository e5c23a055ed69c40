#include "virizorave/query/CKVQueryExpr_Map.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Map, "QueryExpr_Map", CKVQueryExpr::GetStaticTypeData())
