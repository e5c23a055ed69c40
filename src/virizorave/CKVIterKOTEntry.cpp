#include "virizorave/CKVIterKOTEntry.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntry, "IterKOTEntry", nullptr)
