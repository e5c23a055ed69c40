#include "virizorave/query/CKVFilterInputData.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVFilterInputData, "FilterInputData", nullptr)
