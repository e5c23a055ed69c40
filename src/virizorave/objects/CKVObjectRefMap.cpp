#include "virizorave/objects/CKVObjectRefMap.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVObjectRefMap, "ObjectRefMap", CKVMap::GetStaticTypeData())
