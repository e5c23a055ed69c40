#include "virizorave/CKVIterKOTEntryRef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntryRef, "IterKOTEntryRef", nullptr)
