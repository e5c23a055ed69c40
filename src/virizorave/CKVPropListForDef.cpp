#include "virizorave/CKVPropListForDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVPropListForDef, "PropListForDef", nullptr)
