#include "virizorave/CKVFindInputData.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVFindInputData, "FindInputData", nullptr)
