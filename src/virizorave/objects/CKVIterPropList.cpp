#include "virizorave/objects/CKVIterPropList.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropList, "IterPropList", nullptr)
