#include "virizorave/CKVQueryInst_FlattenSet.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_FlattenSet, "QueryInst_FlattenSet", CKVQueryInst::GetStaticTypeData())
