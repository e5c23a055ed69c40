#include "virizorave/query/CKVIterKOTEntryRef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntryRef, "IterKOTEntryRef", nullptr)
