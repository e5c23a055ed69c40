#include "virizorave/query/CKVQueryExprInst_IndexedSet.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_IndexedSet, "QueryExprInst_IndexedSet", CKVQueryExprInst::GetStaticTypeData())
