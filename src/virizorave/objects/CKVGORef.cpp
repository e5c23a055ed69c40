#include "virizorave/objects/CKVGORef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVGORef, "GORef", nullptr)
