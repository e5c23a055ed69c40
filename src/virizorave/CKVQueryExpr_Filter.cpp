#include "virizorave/CKVQueryExpr_Filter.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Filter, "QueryExpr_Filter", CKVQueryExpr::GetStaticTypeData())
