#include "virizorave/query/CKVQueryExpr_IndexedSet.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_IndexedSet, "QueryExpr_IndexedSet", CKVQueryExpr::GetStaticTypeData())
