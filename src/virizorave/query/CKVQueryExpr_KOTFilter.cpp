#include "virizorave/query/CKVQueryExpr_KOTFilter.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_KOTFilter, "QueryExpr_KOTFilter", CKVQueryExpr::GetStaticTypeData())
