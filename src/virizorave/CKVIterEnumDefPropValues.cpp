#include "virizorave/CKVIterEnumDefPropValues.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterEnumDefPropValues, "IterEnumDefPropValues", CKVIterEnum::GetStaticTypeData())
