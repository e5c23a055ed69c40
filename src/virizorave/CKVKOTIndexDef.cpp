#include "virizorave/CKVKOTIndexDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVKOTIndexDef, "KOTIndexDef", nullptr)
