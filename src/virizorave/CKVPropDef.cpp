#include "virizorave/CKVPropDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVPropDef, "PropDef", nullptr)
