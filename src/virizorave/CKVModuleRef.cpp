#include "virizorave/CKVModuleRef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVModuleRef, "ModuleRef", nullptr)
