#include "virizorave/query/CKVQueryExprInst_Switch.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Switch, "QueryExprInst_Switch", CKVQueryExprInst::GetStaticTypeData())
