#include "virizorave/CKVKOTEntryRef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVKOTEntryRef, "KOTEntryRef", nullptr)
