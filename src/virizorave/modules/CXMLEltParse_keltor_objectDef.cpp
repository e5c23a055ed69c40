#include "virizorave/modules/CXMLEltParse_keltor_objectDef.h"

#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CBlueprintObjectDef.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_objectDef> CXMLEltParse_keltor_objectDef::REGDATA("objectDef");

std::shared_ptr<CXMLEltParse_keltor_objectDef> CXMLEltParse_keltor_objectDef::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_keltor_objectDef>("objectDef", std::move(spParentParser), pNameSpace);
}

std::shared_ptr<CBlueprintObjectDef> CXMLEltParse_keltor_objectDef::GetBlueprintOf(
    const std::shared_ptr<CXMLEltParse>& spParser) {
  auto* pDefParser = dynamic_cast<CXMLEltParse_keltor_objectDef*>(spParser.get());
  return pDefParser ? pDefParser->m_spBlueprint : nullptr;
}

bool CXMLEltParse_keltor_objectDef::HandleStart(const char** arrAttributes) {
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return false;
  KeltorPtr<CKVString> lvStrType;
  KeltorPtr<CKVString> lvStrSuperType;
  KeltorPtr<CKVString> lvStrClass;
  KeltorPtr<CKVString> lvStrDesc;
  bool bTemplateBase = false;
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "type", lvStrType)) continue;
    if (MatchAttr_String(arrAttributes, "superType", lvStrSuperType)) continue;
    if (MatchAttr_String(arrAttributes, "class", lvStrClass)) continue;
    if (MatchAttr_String(arrAttributes, "desc", lvStrDesc)) continue;
    if (MatchAttr_BoolDefaultFalse(arrAttributes, "templateBase", bTemplateBase)) {
      if (!bTemplateBase) return false;
      continue;
    }
    return RefuseUnknownAttribute(arrAttributes);
  }
  if (!lvStrType) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), "type");
    return false;
  }
  m_spBlueprint = CBlueprintObjectDef::Create(GetResourceName(), lvStrType.get(), lvStrSuperType.get(),
                                              lvStrClass.get(), bTemplateBase, lvStrDesc.get());
  if (!m_spBlueprint) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a new object def blueprint for namespace %d %s",
           pNameSpace->m_nModuleID, pNameSpace->GetNameCStr());
    return false;
  }
  return true;
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_keltor_objectDef::HandleChildElement(const char* szName) {
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return nullptr;
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(szName)) return nullptr;
  ChildParserRegistry& rRegistry = GetChildParserRegistry();
  if (const auto it = rRegistry.find(szName); it != rRegistry.end()) {
    CChildParserRegData* pRegData = it->second;
    if (!ZT_CHECK_NOT_NULL(pRegData)) return nullptr;
    std::shared_ptr<CXMLEltParse> spChildParser = pRegData->CreateChildParser(shared_from_this(), pNameSpace);
    if (!spChildParser) zt_LogCreationFailed("spChildParser");
    return spChildParser;
  }
  CBlueprintObject* spObjectBlueprint = m_spBlueprint->GetDefaultObject(GetPool());
  if (!ZT_CHECK_NOT_NULL(spObjectBlueprint)) return nullptr;
  return CXMLEltParse_keltor_object::HandleChildElement(GetEltName().c_str(), spObjectBlueprint, szName, pNameSpace,
                                                        shared_from_this());
}

bool CXMLEltParse_keltor_objectDef::HandleEnd() {
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return false;
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  if (!pNameSpace->AddDefinition(m_spBlueprint)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add definition of type %s to name space %d %s",
           CKVString::CStr(m_spBlueprint->GetTypeName()), pNameSpace->m_nModuleID, pNameSpace->GetNameCStr());
    return false;
  }
  return true;
}
