#include "virizorave/query/CKVQueryExprInst_PropPath.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_PropPath, "QueryExprInst_PropPath", CKVQueryExprInst::GetStaticTypeData())
