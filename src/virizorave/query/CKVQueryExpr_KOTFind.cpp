#include "virizorave/query/CKVQueryExpr_KOTFind.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_KOTFind, "QueryExpr_KOTFind", CKVQueryExpr::GetStaticTypeData())
