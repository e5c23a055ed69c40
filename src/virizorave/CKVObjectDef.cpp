#include "virizorave/CKVObjectDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVObjectDef, "ObjectType", nullptr)
