#include "virizorave/CKVQueryTargetForPropVar.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryTargetForPropVar, "QueryTargetForPropVar", CKVQueryTargetForPropBase::GetStaticTypeData())
