#include "virizorave/query/CKVIterKOTEntry.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntry, "IterKOTEntry", nullptr)
