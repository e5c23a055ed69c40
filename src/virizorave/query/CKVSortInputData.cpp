#include "virizorave/query/CKVSortInputData.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVSortInputData, "SortInputData", nullptr)
