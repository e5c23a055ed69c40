#include "virizorave/CKVQueryTargetForReplicatedObject.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryTargetForReplicatedObject, "QueryTargetForReplicatedObject", nullptr)
