#include "virizorave/CKVReplicatorMessageTarget.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVReplicatorMessageTarget, "ReplicatorMessageTarget", nullptr)
