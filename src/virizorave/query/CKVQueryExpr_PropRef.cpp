#include "virizorave/query/CKVQueryExpr_PropRef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_PropRef, "QueryExpr_PropRef", CKVQueryExpr::GetStaticTypeData())
