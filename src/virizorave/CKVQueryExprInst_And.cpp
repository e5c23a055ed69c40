#include "virizorave/CKVQueryExprInst_And.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_And, "QueryExprInst_And", CKVQueryExprInst::GetStaticTypeData())
