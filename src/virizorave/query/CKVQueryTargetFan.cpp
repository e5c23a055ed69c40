#include "virizorave/query/CKVQueryTargetFan.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryTargetFan, "QueryTargetFan", nullptr)
