#include "virizorave/query/CKVUnparsedQuery.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVUnparsedQuery, "UnparsedQuery", nullptr)
