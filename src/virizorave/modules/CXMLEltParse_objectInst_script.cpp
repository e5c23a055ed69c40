#include "virizorave/modules/CXMLEltParse_objectInst_script.h"

#include "virizorave/objects/CBlueprintObject.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_objectInst_script::CXMLEltParse_objectInst_script(CBlueprintObject* spBlueprint,
                                                               std::shared_ptr<CXMLEltParse> spParentParser,
                                                               CNameSpace* pNameSpace)
    : CXMLEltParse_script(std::move(spParentParser), pNameSpace), m_spBlueprint(spBlueprint) {}

CXMLEltParse_objectInst_script::~CXMLEltParse_objectInst_script() = default;

std::shared_ptr<CXMLEltParse_objectInst_script> CXMLEltParse_objectInst_script::Create(
    CBlueprintObject* spBlueprint, std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spBlueprint)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_objectInst_script>(spBlueprint, std::move(spParentParser), pNameSpace);
}

bool CXMLEltParse_objectInst_script::AddScriptBlueprint(const std::shared_ptr<CBlueprintScript>& spScriptBlueprint) {
  if (!ZT_CHECK_HANDED_IN(spScriptBlueprint)) return false;
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  if (!m_spBlueprint->AddScript(spScriptBlueprint)) {
    zt_LogCallFailed("m_spBlueprint->AddScript(spScriptBlueprint)");
    return false;
  }
  return true;
}
