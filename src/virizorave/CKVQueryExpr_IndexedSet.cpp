#include "virizorave/CKVQueryExpr_IndexedSet.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExpr_IndexedSet, "QueryExpr_IndexedSet", CKVQueryExpr::GetStaticTypeData())
