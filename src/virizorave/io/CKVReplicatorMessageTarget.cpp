#include "virizorave/io/CKVReplicatorMessageTarget.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVReplicatorMessageTarget, "ReplicatorMessageTarget", nullptr)
