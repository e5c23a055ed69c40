#include "virizorave/query/CKVQueryInst_UniqueSet.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_UniqueSet, "QueryInst_UniqueSet", CKVQueryInst::GetStaticTypeData())
