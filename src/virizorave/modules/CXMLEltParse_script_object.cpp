#include "virizorave/modules/CXMLEltParse_script_object.h"

#include "virizorave/modules/CKeltorXMLParser.h"
#include "virizorave/modules/CXMLEltParse_keltor_object.h"
#include "virizorave/objects/CBlueprintObject.h"
#include "virizorave/values/CKVScriptSource.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_script_object::CXMLEltParse_script_object(CKVScriptSource* lvScriptSource,
                                                       std::shared_ptr<CXMLEltParse> spParentParser,
                                                       CNameSpace* pNameSpace)
    : CXMLEltParse("object", std::move(spParentParser), pNameSpace), m_lvScriptSource(lvScriptSource) {}

CXMLEltParse_script_object::~CXMLEltParse_script_object() = default;

std::shared_ptr<CXMLEltParse_script_object> CXMLEltParse_script_object::Create(
    CKVScriptSource* lvScriptSource, std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(lvScriptSource)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_script_object>(lvScriptSource, std::move(spParentParser), pNameSpace);
}

bool CXMLEltParse_script_object::HandleStart(const char** arrAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_lvScriptSource)) return false;
  KeltorPtr<CKVString> lvStrType;
  KeltorPtr<CKVString> lvStrSubTypeFrom;
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "type", lvStrType)) continue;
    if (MatchAttr_String(arrAttributes, "subTypeFrom", lvStrSubTypeFrom)) continue;
    return RefuseUnknownAttribute(arrAttributes);
  }
  if (!lvStrType) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), "type");
    return false;
  }
  CKeltorXMLParser* pXMLParser = GetXMLParser();
  if (!ZT_CHECK_NOT_NULL(pXMLParser)) return false;
  m_spBlueprint = CBlueprintObject::Create(
      GetPool(), GetResourceName(), lvStrType.get(), CBlueprintObject::NAME_NONE, nullptr, nullptr,
      lvStrSubTypeFrom ? CBlueprintObject::CONSTRUCT_SUB_TYPE_FROM : CBlueprintObject::CONSTRUCT_NONE,
      lvStrSubTypeFrom.get(), pXMLParser->GetCurLineNumber(), pXMLParser->GetCurColumnNumber(),
      CBlueprintObject::OVERRIDE_DEFAULT);
  if (!m_spBlueprint) {
    zt_LogCreationFailed("spBlueprint");
    return false;
  }
  return true;
}

bool CXMLEltParse_script_object::HandleEnd() {
  if (!ZT_CHECK_NOT_NULL(m_lvScriptSource)) return false;
  if (!ZT_CHECK_NOT_NULL(m_spBlueprint)) return false;
  if (!m_lvScriptSource->AddBlueprint(m_spBlueprint.get())) {
    zt_LogCallFailed("m_lvScriptSource->AddBlueprint(m_spBlueprint.get())");
    return false;
  }
  return true;
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_script_object::HandleChildElement(const char* szName) {
  return CXMLEltParse_keltor_object::HandleChildElement(GetEltName().c_str(), m_spBlueprint.get(), szName,
                                                        GetNameSpace(), shared_from_this());
}
