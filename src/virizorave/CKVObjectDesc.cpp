#include "virizorave/CKVObjectDesc.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVObjectDesc, "ObjectDesc", CKVMap::GetStaticTypeData())
