#include "virizorave/CKVQueryExprInst_Filter.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Filter, "QueryExprInst_Filter", CKVQueryExprInst::GetStaticTypeData())
