#include "virizorave/query/CKVQueryExprInst_Sort.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Sort, "QueryExprInst_Sort", CKVQueryExprInst::GetStaticTypeData())
