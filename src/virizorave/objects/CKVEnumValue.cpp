#include "virizorave/objects/CKVEnumValue.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVEnumValue, "Enum", nullptr)
