#include "virizorave/query/CKVQueryInst_Sum.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_Sum, "QueryInst_Sum", CKVQueryInst::GetStaticTypeData())
