#include "virizorave/CKVIterKOTEntryObjects.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntryObjects, "IterKOTEntryObjects", nullptr)
