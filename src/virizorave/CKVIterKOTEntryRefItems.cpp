#include "virizorave/CKVIterKOTEntryRefItems.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntryRefItems, "IterKOTEntryRefItems", CKVIterKOTEntryRef::GetStaticTypeData())
