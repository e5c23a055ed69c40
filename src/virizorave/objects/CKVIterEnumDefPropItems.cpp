#include "virizorave/objects/CKVIterEnumDefPropItems.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterEnumDefPropItems, "IterEnumDefPropItems", CKVIterEnum::GetStaticTypeData())
