#include "virizorave/query/CKVQueryInst_IndexedSetGetArbitraryValue.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_IndexedSetGetArbitraryValue, "QueryInst_IndexedSetGetArbitraryValue", CKVQueryInst::GetStaticTypeData())
