#include "virizorave/query/CKVQueryExprInst_Or.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Or, "QueryExprInst_Or", CKVQueryExprInst::GetStaticTypeData())
