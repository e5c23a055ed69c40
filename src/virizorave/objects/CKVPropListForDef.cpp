#include "virizorave/objects/CKVPropListForDef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVPropListForDef, "PropListForDef", nullptr)
