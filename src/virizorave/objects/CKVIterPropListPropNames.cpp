#include "virizorave/objects/CKVIterPropListPropNames.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropListPropNames, "IterPropListPropNames", CKVIterPropList::GetStaticTypeData())
