#include "virizorave/query/CKVQueryExprInst_KOTFind.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_KOTFind, "QueryExprInst_KOTFind", CKVQueryExprInst::GetStaticTypeData())
