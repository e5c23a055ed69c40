#include "virizorave/CKVUnparsedQuery.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVUnparsedQuery, "UnparsedQuery", nullptr)
