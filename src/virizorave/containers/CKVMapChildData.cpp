#include "virizorave/containers/CKVMapChildData.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVMapChildData, "MapChildData", nullptr)
