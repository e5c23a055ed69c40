#include "virizorave/CKVEnumValue.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVEnumValue, "Enum", nullptr)
