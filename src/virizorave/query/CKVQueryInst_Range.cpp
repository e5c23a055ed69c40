#include "virizorave/query/CKVQueryInst_Range.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_Range, "QueryInst_Range", CKVQueryInst::GetStaticTypeData())
