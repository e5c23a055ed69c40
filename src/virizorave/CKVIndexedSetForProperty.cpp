#include "virizorave/CKVIndexedSetForProperty.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIndexedSetForProperty, "IndexedSetForProperty", CKVIndexedSet::GetStaticTypeData())
