#include "virizorave/CKVQueryExpr_Map.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Map, "QueryExpr_Map", CKVQueryExpr::GetStaticTypeData())
