#include "virizorave/CKVQueryExprInst_BinaryOp.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_BinaryOp, "QueryExprInst_BinaryOp", CKVQueryExprInst::GetStaticTypeData())
