#include "virizorave/CZTObject.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CZTObject, "Object", nullptr)
