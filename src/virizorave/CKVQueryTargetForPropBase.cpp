#include "virizorave/CKVQueryTargetForPropBase.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryTargetForPropBase, "QueryTargetForPropBase", nullptr)
