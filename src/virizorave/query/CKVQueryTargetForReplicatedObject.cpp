#include "virizorave/query/CKVQueryTargetForReplicatedObject.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryTargetForReplicatedObject, "QueryTargetForReplicatedObject", nullptr)
