#include "virizorave/objects/CKVObjectRef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVObjectRef, "ObjectRef", nullptr)
