#include "virizorave/CKVKeyedObjectTable.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVKeyedObjectTable, "KeyedObjectTable", CKVMap::GetStaticTypeData())
