#include "virizorave/objects/CBlueprintObject.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CBlueprintObject, "BlueprintObject", nullptr)
