#include "virizorave/CKVIterPropListForDef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropListForDef, "IterPropListForDef", nullptr)
