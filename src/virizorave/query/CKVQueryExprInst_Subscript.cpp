#include "virizorave/query/CKVQueryExprInst_Subscript.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Subscript, "QueryExprInst_Subscript", CKVQueryExprInst::GetStaticTypeData())
