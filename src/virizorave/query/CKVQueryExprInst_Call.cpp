#include "virizorave/query/CKVQueryExprInst_Call.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Call, "QueryExprInst_Call", CKVQueryExprInst::GetStaticTypeData())
