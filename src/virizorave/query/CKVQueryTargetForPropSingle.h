// CKVQueryTargetForPropSingle: the script type "QueryTargetForPropSingle". For now only its type record exists, so that every pool
// registers the built-in types in their fixed order and hands out the same type IDs; the class's
// state and interfaces come with the subsystem that builds it.
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/query/CKVQueryTargetForPropBase.h"

class CKVQueryTargetForPropSingle : public CKVQueryTargetForPropBase {
 public:
  KELTOR_DECLARE_PLAIN_TYPE()
};
