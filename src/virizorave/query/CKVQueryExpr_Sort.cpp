#include "virizorave/query/CKVQueryExpr_Sort.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Sort, "QueryExpr_Sort", CKVQueryExpr::GetStaticTypeData())
