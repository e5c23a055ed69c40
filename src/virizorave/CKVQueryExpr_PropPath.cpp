#include "virizorave/CKVQueryExpr_PropPath.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_PropPath, "QueryExpr_PropPath", CKVQueryExpr::GetStaticTypeData())
