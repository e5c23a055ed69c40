#include "virizorave/CKVIterPropListPropItems.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropListPropItems, "IterPropListPropItems", CKVIterPropList::GetStaticTypeData())
