#include "virizorave/containers/CKVIndexedSetForProperty.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIndexedSetForProperty, "IndexedSetForProperty", CKVIndexedSet::GetStaticTypeData())
