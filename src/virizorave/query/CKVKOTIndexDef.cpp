#include "virizorave/query/CKVKOTIndexDef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVKOTIndexDef, "KOTIndexDef", nullptr)
