#include "virizorave/CKVStringTable.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVStringTable, "StringTable", CKVPropList::GetStaticTypeData())
