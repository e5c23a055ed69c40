#include "virizorave/values/CKVStringTable.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVStringTable, "StringTable", CKVPropList::GetStaticTypeData())
