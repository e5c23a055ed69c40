#include "virizorave/query/CKVFindInputData.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVFindInputData, "FindInputData", nullptr)
