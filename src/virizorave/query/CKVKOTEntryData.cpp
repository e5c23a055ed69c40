#include "virizorave/query/CKVKOTEntryData.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVKOTEntryData, "KOTEntryData", nullptr)
