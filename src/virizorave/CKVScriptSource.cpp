#include "virizorave/CKVScriptSource.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVScriptSource, "ScriptSource", nullptr)
