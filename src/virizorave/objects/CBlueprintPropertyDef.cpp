#include "virizorave/objects/CBlueprintPropertyDef.h"

#include "virizorave/values/CKVString.h"

CBlueprintPropertyDef::CBlueprintPropertyDef() = default;

CBlueprintPropertyDef::~CBlueprintPropertyDef() = default;

std::shared_ptr<CBlueprintPropertyDef> CBlueprintPropertyDef::Create(CKVString* lvResourceName,
                                                                     CKVString* lvPropertyName, CKVString* lvTypeName,
                                                                     CKVString* lvRestriction, bool bVariable,
                                                                     bool bStoresChildren, CKVString* lvKey,
                                                                     CKVString* lvDesc) {
  auto spPropertyDef = std::make_shared<CBlueprintPropertyDef>();
  spPropertyDef->m_lvResourceName = lvResourceName;
  spPropertyDef->m_lvPropertyName = lvPropertyName;
  spPropertyDef->m_lvTypeName = lvTypeName;
  spPropertyDef->m_lvRestriction = lvRestriction;
  spPropertyDef->m_bVariable = bVariable;
  spPropertyDef->m_bStoresChildren = bStoresChildren;
  spPropertyDef->m_lvKey = lvKey;
  spPropertyDef->m_lvDesc = lvDesc;
  return spPropertyDef;
}
