#include "virizorave/CKVIterPropListForDefPropNames.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropListForDefPropNames, "IterPropListForDefPropNames", CKVIterPropListForDef::GetStaticTypeData())
