#include "virizorave/objects/CKVIterEnum.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterEnum, "IterEnum", nullptr)
