#include "virizorave/query/CKVQueryExprInst_BinaryOp.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_BinaryOp, "QueryExprInst_BinaryOp", CKVQueryExprInst::GetStaticTypeData())
