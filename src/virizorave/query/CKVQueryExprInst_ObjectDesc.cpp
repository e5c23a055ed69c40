#include "virizorave/query/CKVQueryExprInst_ObjectDesc.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_ObjectDesc, "QueryExprInst_ObjectDesc", CKVQueryExprInst::GetStaticTypeData())
