#include "virizorave/query/CKVQueryExprInst_Variable.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Variable, "QueryExprInst_Variable", CKVQueryExprInst::GetStaticTypeData())
