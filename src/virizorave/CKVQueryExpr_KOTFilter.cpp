#include "virizorave/CKVQueryExpr_KOTFilter.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_KOTFilter, "QueryExpr_KOTFilter", CKVQueryExpr::GetStaticTypeData())
