#include "virizorave/query/CKVKeyedObjectTable.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVKeyedObjectTable, "KeyedObjectTable", CKVMap::GetStaticTypeData())
