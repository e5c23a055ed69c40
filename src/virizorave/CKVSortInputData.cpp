#include "virizorave/CKVSortInputData.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVSortInputData, "SortInputData", nullptr)
