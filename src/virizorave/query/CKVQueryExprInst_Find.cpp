#include "virizorave/query/CKVQueryExprInst_Find.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Find, "QueryExprInst_Find", CKVQueryExprInst::GetStaticTypeData())
