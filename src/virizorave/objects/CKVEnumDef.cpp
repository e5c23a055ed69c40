#include "virizorave/objects/CKVEnumDef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVEnumDef, "EnumDef", nullptr)
