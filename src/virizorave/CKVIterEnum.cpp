#include "virizorave/CKVIterEnum.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterEnum, "IterEnum", nullptr)
