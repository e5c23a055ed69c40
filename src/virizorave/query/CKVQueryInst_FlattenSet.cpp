#include "virizorave/query/CKVQueryInst_FlattenSet.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_FlattenSet, "QueryInst_FlattenSet", CKVQueryInst::GetStaticTypeData())
