#include "virizorave/CKVIterEnumDefPropNames.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterEnumDefPropNames, "IterEnumDefPropNames", CKVIterEnum::GetStaticTypeData())
