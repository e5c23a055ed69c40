#include "virizorave/CKVIterPropList.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVIterPropList, "IterPropList", nullptr)
