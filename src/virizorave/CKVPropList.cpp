#include "virizorave/CKVPropList.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVPropList, "PropList", nullptr)
