#include "virizorave/CKVQueryExpr_Call.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Call, "QueryExpr_Call", CKVQueryExpr::GetStaticTypeData())
