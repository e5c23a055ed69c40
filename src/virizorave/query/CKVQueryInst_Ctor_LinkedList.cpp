#include "virizorave/query/CKVQueryInst_Ctor_LinkedList.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVQueryInst_Ctor_LinkedList, "QueryInst_Ctor_LinkedList", CKVQueryInst::GetStaticTypeData())
