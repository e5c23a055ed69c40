#include "virizorave/CKVIterPropListForDefPropItems.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropListForDefPropItems, "IterPropListForDefPropItems", CKVIterPropListForDef::GetStaticTypeData())
