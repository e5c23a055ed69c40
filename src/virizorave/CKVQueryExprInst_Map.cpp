#include "virizorave/CKVQueryExprInst_Map.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_Map, "QueryExprInst_Map", CKVQueryExprInst::GetStaticTypeData())
