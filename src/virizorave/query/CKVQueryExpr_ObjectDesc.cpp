#include "virizorave/query/CKVQueryExpr_ObjectDesc.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_ObjectDesc, "QueryExpr_ObjectDesc", CKVQueryExpr::GetStaticTypeData())
