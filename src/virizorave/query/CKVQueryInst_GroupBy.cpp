#include "virizorave/query/CKVQueryInst_GroupBy.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_GroupBy, "QueryInst_GroupBy", CKVQueryInst::GetStaticTypeData())
