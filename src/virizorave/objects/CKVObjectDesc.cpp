#include "virizorave/objects/CKVObjectDesc.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVObjectDesc, "ObjectDesc", CKVMap::GetStaticTypeData())
