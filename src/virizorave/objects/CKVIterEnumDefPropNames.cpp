#include "virizorave/objects/CKVIterEnumDefPropNames.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterEnumDefPropNames, "IterEnumDefPropNames", CKVIterEnum::GetStaticTypeData())
