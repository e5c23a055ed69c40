#include "virizorave/CKVScript_KeltorQuery.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVScript_KeltorQuery, "Script_KeltorQuery", nullptr)
