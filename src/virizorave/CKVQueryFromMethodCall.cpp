#include "virizorave/CKVQueryFromMethodCall.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryFromMethodCall, "QueryFromMethodCall", nullptr)
