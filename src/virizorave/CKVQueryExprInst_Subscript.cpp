#include "virizorave/CKVQueryExprInst_Subscript.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Subscript, "QueryExprInst_Subscript", CKVQueryExprInst::GetStaticTypeData())
