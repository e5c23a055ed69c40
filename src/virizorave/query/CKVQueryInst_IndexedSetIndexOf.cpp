#include "virizorave/query/CKVQueryInst_IndexedSetIndexOf.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_IndexedSetIndexOf, "QueryInst_IndexedSetIndexOf", CKVQueryInst::GetStaticTypeData())
