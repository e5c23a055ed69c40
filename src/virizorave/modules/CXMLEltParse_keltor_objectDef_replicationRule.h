// `replicationRule` in `objectDef`: the rule text, set on the definition at the end tag. A second
// rule is reported by the definition and does not stop the document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "virizorave/modules/CXMLEltParse_keltor_objectDef.h"

class CXMLEltParse_keltor_objectDef_replicationRule : public CXMLEltParse {
 public:
  CXMLEltParse_keltor_objectDef_replicationRule(std::shared_ptr<CXMLEltParse> spParentParser,
                                                std::shared_ptr<CBlueprintObjectDef> spBlueprint,
                                                CNameSpace* pNameSpace)
      : CXMLEltParse("replicationRule", std::move(spParentParser), pNameSpace),
        m_spBlueprintObjDef(std::move(spBlueprint)) {}
  static CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_replicationRule> REGDATA;
  static std::shared_ptr<CXMLEltParse_keltor_objectDef_replicationRule> Create(
      std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CBlueprintObjectDef> spBlueprint,
      CNameSpace* pNameSpace);
  static std::shared_ptr<CXMLEltParse_keltor_objectDef_replicationRule> Create(
      std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace);

  bool HandleStart(const char** arrAttributes) override;
  bool HandleEnd() override;
  bool HandleCharData(const char* arrCharData, int nLength) override;

 private:
  std::shared_ptr<CBlueprintObjectDef> m_spBlueprintObjDef;
  std::string m_strCharData;
  int32_t m_nLine = -1;
  int32_t m_nColumn = -1;
};
