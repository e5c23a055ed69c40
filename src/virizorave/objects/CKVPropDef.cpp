#include "virizorave/objects/CKVPropDef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVPropDef, "PropDef", nullptr)
