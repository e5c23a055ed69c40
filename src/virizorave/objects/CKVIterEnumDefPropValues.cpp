#include "virizorave/objects/CKVIterEnumDefPropValues.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterEnumDefPropValues, "IterEnumDefPropValues", CKVIterEnum::GetStaticTypeData())
