#include "virizorave/modules/CKVModule.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVModule, "Module", CKVPropList::GetStaticTypeData())
