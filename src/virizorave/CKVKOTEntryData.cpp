#include "virizorave/CKVKOTEntryData.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVKOTEntryData, "KOTEntryData", nullptr)
