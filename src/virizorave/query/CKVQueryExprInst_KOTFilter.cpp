#include "virizorave/query/CKVQueryExprInst_KOTFilter.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryExprInst_KOTFilter, "QueryExprInst_KOTFilter", CKVQueryExprInst::GetStaticTypeData())
