#include "virizorave/objects/CKVIterPropListPropItems.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropListPropItems, "IterPropListPropItems", CKVIterPropList::GetStaticTypeData())
