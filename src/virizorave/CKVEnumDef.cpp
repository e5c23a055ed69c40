#include "virizorave/CKVEnumDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVEnumDef, "EnumDef", nullptr)
