#include "virizorave/CKVIterEnumDefPropItems.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterEnumDefPropItems, "IterEnumDefPropItems", CKVIterEnum::GetStaticTypeData())
