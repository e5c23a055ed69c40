#include "virizorave/query/CKVKOTEntry.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVKOTEntry, "KOTEntry", nullptr)
