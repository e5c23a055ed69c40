#include "virizorave/query/CKVQueryTargetForPropBase.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryTargetForPropBase, "QueryTargetForPropBase", nullptr)
