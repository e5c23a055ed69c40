#include "virizorave/query/CKVIterKOTEntryRefItems.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntryRefItems, "IterKOTEntryRefItems", CKVIterKOTEntryRef::GetStaticTypeData())
