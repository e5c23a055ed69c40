#include "virizorave/modules/CXMLEltParse_keltor_template.h"

#include <utility>

#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CTemplateTable.h"
#include "virizorave/modules/CXMLEltParse_keltor_object.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_template> CXMLEltParse_keltor_template::REGDATA("template");

std::shared_ptr<CXMLEltParse_keltor_template> CXMLEltParse_keltor_template::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_keltor_template>("template", std::move(spParentParser), pNameSpace);
}

bool CXMLEltParse_keltor_template::HandleStart(const char** arrAttributes) {
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return false;
  KeltorPtr<CKVString> lvStrName;
  KeltorPtr<CKVString> lvStrType;
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "name", lvStrName)) continue;
    if (MatchAttr_String(arrAttributes, "type", lvStrType)) continue;
    return RefuseUnknownAttribute(arrAttributes);
  }
  for (const auto& [lvStr, szAttr] : {std::pair{&lvStrName, "name"}, std::pair{&lvStrType, "type"}}) {
    if (!*lvStr) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), szAttr);
      return false;
    }
  }
  m_spBlueprint = CBlueprintObject::Create(
      GetPool(), GetResourceName(), lvStrType.get(), CBlueprintObject::NAME_TEMPLATE, lvStrName.get(), nullptr,
      CBlueprintObject::CONSTRUCT_NONE, nullptr, 1, 1, CBlueprintObject::OVERRIDE_DEFAULT);
  if (!m_spBlueprint) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a new object blueprint for namespace %d %s",
           pNameSpace->m_nModuleID, pNameSpace->GetNameCStr());
    return false;
  }
  return true;
}

bool CXMLEltParse_keltor_template::HandleEnd() {
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return false;
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  const std::shared_ptr<CTemplateTable>& spTemplateTable = pNameSpace->GetTemplateTable();
  if (!ZT_CHECK_NOT_NULL(spTemplateTable)) return false;
  if (!spTemplateTable->AddTemplateBlueprint(m_spBlueprint.get())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add template of type '%s' named '%s' to name space %d %s",
           CKVString::CStr(m_spBlueprint->GetTypeName()), CKVString::CStr(m_spBlueprint->GetName()),
           pNameSpace->m_nModuleID, pNameSpace->GetNameCStr());
    return false;
  }
  return true;
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_keltor_template::HandleChildElement(const char* szName) {
  return CXMLEltParse_keltor_object::HandleChildElement(GetEltName().c_str(), m_spBlueprint.get(), szName,
                                                        GetNameSpace(), shared_from_this());
}
