#include "virizorave/query/CKVQueryInst_Union.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_Union, "QueryInst_Union", CKVQueryInst::GetStaticTypeData())
