#include "virizorave/CKVQueryExprInst_Sort.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Sort, "QueryExprInst_Sort", CKVQueryExprInst::GetStaticTypeData())
