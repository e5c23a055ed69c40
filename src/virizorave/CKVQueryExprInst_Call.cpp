#include "virizorave/CKVQueryExprInst_Call.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Call, "QueryExprInst_Call", CKVQueryExprInst::GetStaticTypeData())
