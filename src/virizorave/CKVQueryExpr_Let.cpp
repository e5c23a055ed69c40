#include "virizorave/CKVQueryExpr_Let.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_Let, "QueryExpr_Let", CKVQueryExpr::GetStaticTypeData())
