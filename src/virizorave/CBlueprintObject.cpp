#include "virizorave/CBlueprintObject.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CBlueprintObject, "BlueprintObject", nullptr)
