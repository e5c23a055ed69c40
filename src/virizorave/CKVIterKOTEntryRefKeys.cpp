#include "virizorave/CKVIterKOTEntryRefKeys.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterKOTEntryRefKeys, "IterKOTEntryRefKeys", CKVIterKOTEntryRef::GetStaticTypeData())
