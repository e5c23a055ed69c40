#include "virizorave/query/CKVQueryInst_GORefResolve.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_GORefResolve, "QueryInst_GORefResolve", CKVQueryInst::GetStaticTypeData())
