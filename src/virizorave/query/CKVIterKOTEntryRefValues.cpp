#include "virizorave/query/CKVIterKOTEntryRefValues.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntryRefValues, "IterKOTEntryRefValues", CKVIterKOTEntryRef::GetStaticTypeData())
