#include "virizorave/CKVKOTEntry.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVKOTEntry, "KOTEntry", nullptr)
