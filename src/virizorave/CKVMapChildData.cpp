#include "virizorave/CKVMapChildData.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVMapChildData, "MapChildData", nullptr)
