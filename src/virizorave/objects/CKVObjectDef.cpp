#include "virizorave/objects/CKVObjectDef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVObjectDef, "ObjectType", nullptr)
