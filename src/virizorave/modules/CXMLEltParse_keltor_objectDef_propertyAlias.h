// `propertyAlias` in `objectDef`: a second name for a property; it takes effect at the start tag.
#pragma once

#include <memory>

#include "virizorave/modules/CXMLEltParse_keltor_objectDef.h"

class CXMLEltParse_keltor_objectDef_propertyAlias : public CXMLEltParse {
 public:
  CXMLEltParse_keltor_objectDef_propertyAlias(std::shared_ptr<CXMLEltParse> spParentParser,
                                              std::shared_ptr<CBlueprintObjectDef> spBlueprint)
      : CXMLEltParse("propertyAlias", std::move(spParentParser)), m_spBlueprint(std::move(spBlueprint)) {}
  static CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_propertyAlias> REGDATA;
  static std::shared_ptr<CXMLEltParse_keltor_objectDef_propertyAlias> Create(
      std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CBlueprintObjectDef> spBlueprint);
  // The registry's way in: the blueprint is the parent definition's.
  static std::shared_ptr<CXMLEltParse_keltor_objectDef_propertyAlias> Create(
      std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace);
  bool HandleStart(const char** arrAttributes) override;

 private:
  std::shared_ptr<CBlueprintObjectDef> m_spBlueprint;
};
