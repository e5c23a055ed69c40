#include "virizorave/CKVQueryExprInst_PropPath.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_PropPath, "QueryExprInst_PropPath", CKVQueryExprInst::GetStaticTypeData())
