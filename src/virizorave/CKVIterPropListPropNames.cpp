#include "virizorave/CKVIterPropListPropNames.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropListPropNames, "IterPropListPropNames", CKVIterPropList::GetStaticTypeData())
