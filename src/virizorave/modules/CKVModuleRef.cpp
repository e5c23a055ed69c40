#include "virizorave/modules/CKVModuleRef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVModuleRef, "ModuleRef", nullptr)
