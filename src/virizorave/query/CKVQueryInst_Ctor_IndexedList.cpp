#include "virizorave/query/CKVQueryInst_Ctor_IndexedList.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_Ctor_IndexedList, "QueryInst_Ctor_IndexedList", CKVQueryInst::GetStaticTypeData())
