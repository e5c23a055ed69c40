#include "virizorave/query/CKVQueryTargetForPropVar.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryTargetForPropVar, "QueryTargetForPropVar", CKVQueryTargetForPropBase::GetStaticTypeData())
