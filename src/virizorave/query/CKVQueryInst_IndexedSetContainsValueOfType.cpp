#include "virizorave/query/CKVQueryInst_IndexedSetContainsValueOfType.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_IndexedSetContainsValueOfType, "QueryInst_IndexedSetContainsValueOfType", CKVQueryInst::GetStaticTypeData())
