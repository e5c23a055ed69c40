#include "virizorave/query/CKVIterKOTEntryRefKeys.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntryRefKeys, "IterKOTEntryRefKeys", CKVIterKOTEntryRef::GetStaticTypeData())
