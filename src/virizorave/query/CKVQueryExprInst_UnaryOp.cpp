#include "virizorave/query/CKVQueryExprInst_UnaryOp.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_UnaryOp, "QueryExprInst_UnaryOp", CKVQueryExprInst::GetStaticTypeData())
