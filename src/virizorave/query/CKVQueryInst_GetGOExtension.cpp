#include "virizorave/query/CKVQueryInst_GetGOExtension.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_GetGOExtension, "QueryInst_GetGOExtension", CKVQueryInst::GetStaticTypeData())
