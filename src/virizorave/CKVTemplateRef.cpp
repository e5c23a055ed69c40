#include "virizorave/CKVTemplateRef.h"

#include "virizorave/CKVType.h"
#include "ztcommon/ZTLog.h"

KELTOR_DEFINE_PLAIN_TYPE(CKVTemplateRef, "TemplateRef", nullptr)
