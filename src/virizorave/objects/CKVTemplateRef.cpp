#include "virizorave/objects/CKVTemplateRef.h"

#include "virizorave/core/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVTemplateRef, "TemplateRef", nullptr)
