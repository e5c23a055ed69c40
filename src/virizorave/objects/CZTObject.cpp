#include "virizorave/objects/CZTObject.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CZTObject, "Object", nullptr)
