#include "virizorave/query/CKVQueryExprInst_Filter.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Filter, "QueryExprInst_Filter", CKVQueryExprInst::GetStaticTypeData())
