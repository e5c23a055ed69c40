#include "virizorave/CKVQueryTargetFan.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryTargetFan, "QueryTargetFan", nullptr)
