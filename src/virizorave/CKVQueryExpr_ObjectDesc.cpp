#include "virizorave/CKVQueryExpr_ObjectDesc.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_ObjectDesc, "QueryExpr_ObjectDesc", CKVQueryExpr::GetStaticTypeData())
