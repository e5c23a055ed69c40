#include "virizorave/CKVQueryTargetForPropSingle.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryTargetForPropSingle, "QueryTargetForPropSingle", CKVQueryTargetForPropBase::GetStaticTypeData())
