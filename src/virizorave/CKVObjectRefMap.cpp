#include "virizorave/CKVObjectRefMap.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVObjectRefMap, "ObjectRefMap", CKVMap::GetStaticTypeData())
