#include "virizorave/query/CKVScript_KeltorQuery.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVScript_KeltorQuery, "Script_KeltorQuery", nullptr)
