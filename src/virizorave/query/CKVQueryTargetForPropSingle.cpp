#include "virizorave/query/CKVQueryTargetForPropSingle.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryTargetForPropSingle, "QueryTargetForPropSingle", CKVQueryTargetForPropBase::GetStaticTypeData())
