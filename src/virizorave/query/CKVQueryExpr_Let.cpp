#include "virizorave/query/CKVQueryExpr_Let.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Let, "QueryExpr_Let", CKVQueryExpr::GetStaticTypeData())
