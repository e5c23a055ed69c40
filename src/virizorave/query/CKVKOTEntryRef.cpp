#include "virizorave/query/CKVKOTEntryRef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVKOTEntryRef, "KOTEntryRef", nullptr)
