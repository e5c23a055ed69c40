#include "virizorave/query/CKVScriptSource.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVScriptSource, "ScriptSource", nullptr)
