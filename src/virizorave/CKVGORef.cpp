#include "virizorave/CKVGORef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVGORef, "GORef", nullptr)
