#include "virizorave/callables/CKVQueryFromMethodCall.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryFromMethodCall, "QueryFromMethodCall", nullptr)
