#include "virizorave/query/CKVQueryExprInst_And.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_And, "QueryExprInst_And", CKVQueryExprInst::GetStaticTypeData())
