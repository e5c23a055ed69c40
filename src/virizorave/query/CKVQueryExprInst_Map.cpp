#include "virizorave/query/CKVQueryExprInst_Map.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Map, "QueryExprInst_Map", CKVQueryExprInst::GetStaticTypeData())
