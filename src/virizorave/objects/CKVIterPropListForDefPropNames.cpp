#include "virizorave/objects/CKVIterPropListForDefPropNames.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropListForDefPropNames, "IterPropListForDefPropNames", CKVIterPropListForDef::GetStaticTypeData())
