#include "virizorave/query/CKVQueryExprInst_Let.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Let, "QueryExprInst_Let", CKVQueryExprInst::GetStaticTypeData())
