#include "virizorave/CKVQueryExpr_Self.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Self, "QueryExpr_Self", CKVQueryExpr::GetStaticTypeData())
