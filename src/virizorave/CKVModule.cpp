#include "virizorave/CKVModule.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVModule, "Module", CKVPropList::GetStaticTypeData())
