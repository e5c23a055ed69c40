#include "virizorave/CKVFilterInputData.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVFilterInputData, "FilterInputData", nullptr)
