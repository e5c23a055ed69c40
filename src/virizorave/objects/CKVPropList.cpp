#include "virizorave/objects/CKVPropList.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVPropList, "PropList", nullptr)
