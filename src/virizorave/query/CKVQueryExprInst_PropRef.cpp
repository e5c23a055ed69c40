#include "virizorave/query/CKVQueryExprInst_PropRef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_PropRef, "QueryExprInst_PropRef", CKVQueryExprInst::GetStaticTypeData())
