#include "virizorave/query/CKVQueryInst_IndexedSetContains.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_IndexedSetContains, "QueryInst_IndexedSetContains", CKVQueryInst::GetStaticTypeData())
