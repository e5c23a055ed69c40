#include "virizorave/objects/CKVIterPropListForDef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropListForDef, "IterPropListForDef", nullptr)
