#include "virizorave/query/CKVQueryExpr_Filter.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Filter, "QueryExpr_Filter", CKVQueryExpr::GetStaticTypeData())
