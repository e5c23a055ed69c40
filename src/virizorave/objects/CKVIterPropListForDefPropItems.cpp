#include "virizorave/objects/CKVIterPropListForDefPropItems.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropListForDefPropItems, "IterPropListForDefPropItems", CKVIterPropListForDef::GetStaticTypeData())
