#include "virizorave/CKVObjectRef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVObjectRef, "ObjectRef", nullptr)
