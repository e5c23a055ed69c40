#include "virizorave/CKVIterKOTEntryRefValues.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntryRefValues, "IterKOTEntryRefValues", CKVIterKOTEntryRef::GetStaticTypeData())
