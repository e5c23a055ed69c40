#include "virizorave/CKVQueryExprInst_IndexedSet.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_IndexedSet, "QueryExprInst_IndexedSet", CKVQueryExprInst::GetStaticTypeData())
