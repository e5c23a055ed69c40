#include "virizorave/modules/CXMLEltParse_keltor_objectDef_propertyAlias.h"

#include "virizorave/objects/CBlueprintObjectDef.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_propertyAlias>
    CXMLEltParse_keltor_objectDef_propertyAlias::REGDATA("propertyAlias");

std::shared_ptr<CXMLEltParse_keltor_objectDef_propertyAlias> CXMLEltParse_keltor_objectDef_propertyAlias::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CBlueprintObjectDef> spBlueprint) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spBlueprint)) return nullptr;
  return std::make_shared<CXMLEltParse_keltor_objectDef_propertyAlias>(std::move(spParentParser),
                                                                       std::move(spBlueprint));
}

std::shared_ptr<CXMLEltParse_keltor_objectDef_propertyAlias> CXMLEltParse_keltor_objectDef_propertyAlias::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* /*pNameSpace*/) {
  std::shared_ptr<CBlueprintObjectDef> spBlueprint = CXMLEltParse_keltor_objectDef::GetBlueprintOf(spParentParser);
  return Create(std::move(spParentParser), std::move(spBlueprint));
}

bool CXMLEltParse_keltor_objectDef_propertyAlias::HandleStart(const char** arrAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  KeltorPtr<CKVString> lvStrAlias;
  KeltorPtr<CKVString> lvStrProperty;
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "alias", lvStrAlias)) continue;
    if (MatchAttr_String(arrAttributes, "property", lvStrProperty)) continue;
    return RefuseUnknownAttribute(arrAttributes);
  }
  for (const auto& [plvStr, szAttr] : {std::pair{&lvStrAlias, "alias"}, std::pair{&lvStrProperty, "property"}}) {
    if (!*plvStr) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), szAttr);
      return false;
    }
  }
  auto spPropAliasBlueprint =
      std::make_shared<CBlueprintPropertyAlias>(GetResourceName(), lvStrAlias.get(), lvStrProperty.get());
  if (!m_spBlueprint->AddPropertyAlias(spPropAliasBlueprint)) {
    zt_LogCallFailed("m_spBlueprint->AddPropertyAlias(spPropAliasBlueprint)");
    return false;
  }
  return true;
}
