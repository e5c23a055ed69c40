#include "virizorave/query/CKVIterKOTEntryObjects.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntryObjects, "IterKOTEntryObjects", nullptr)
