#include "virizorave/modules/CXMLEltParse_keltor_script.h"

#include <utility>

#include "virizorave/modules/CNameSpace.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_script> CXMLEltParse_keltor_script::REGDATA("script");

std::shared_ptr<CXMLEltParse_keltor_script> CXMLEltParse_keltor_script::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_keltor_script>(std::move(spParentParser), pNameSpace);
}

bool CXMLEltParse_keltor_script::AddScriptBlueprint(const std::shared_ptr<CBlueprintScript>& spScriptBlueprint) {
  if (!ZT_CHECK_HANDED_IN(spScriptBlueprint)) return false;
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return false;
  if (!pNameSpace->ProcessScript(spScriptBlueprint)) {
    zt_LogCallFailed("m_pNameSpace->ProcessScript(spScriptBlueprint)");
    return false;
  }
  return true;
}
