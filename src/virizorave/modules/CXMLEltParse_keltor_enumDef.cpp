#include "virizorave/modules/CXMLEltParse_keltor_enumDef.h"

#include <cstring>

#include "virizorave/modules/CNameSpace.h"
#include "virizorave/modules/CXMLEltParse_keltor_enumDef_value.h"
#include "virizorave/objects/CEnum.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_enumDef> CXMLEltParse_keltor_enumDef::REGDATA("enumDef");

std::shared_ptr<CXMLEltParse_keltor_enumDef> CXMLEltParse_keltor_enumDef::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_keltor_enumDef>("enumDef", std::move(spParentParser), pNameSpace);
}

bool CXMLEltParse_keltor_enumDef::HandleStart(const char** arrAttributes) {
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return false;
  KeltorPtr<CKVString> lvStrName;
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "name", lvStrName)) continue;
    return RefuseUnknownAttribute(arrAttributes);
  }
  if (!lvStrName) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), "name");
    return false;
  }
  m_spEnum = std::make_shared<CEnum>(lvStrName);
  if (!m_spEnum) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create a new enum named %s for name space %d %s",
           lvStrName->CStr(), pNameSpace->m_nModuleID, pNameSpace->GetNameCStr());
    return false;
  }
  return true;
}

bool CXMLEltParse_keltor_enumDef::HandleEnd() {
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return false;
  if (!ZT_CHECK_NOT_NULL(m_spEnum)) return false;
  if (!pNameSpace->LoadEnum(m_spEnum)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to load enum named %s to name space %d %s",
           m_spEnum->GetNameCStr(), pNameSpace->m_nModuleID, pNameSpace->GetNameCStr());
    return false;
  }
  return true;
}

std::shared_ptr<CXMLEltParse> CXMLEltParse_keltor_enumDef::HandleChildElement(const char* szName) {
  if (!ZT_CHECK_NOT_NULL_AS(GetNameSpace(), "m_pNameSpace")) return nullptr;
  if (!ZT_CHECK_NOT_NULL(m_spEnum)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(szName)) return nullptr;
  if (std::strcmp(szName, "value") == 0) {
    std::shared_ptr<CXMLEltParse> spChild = CXMLEltParse_keltor_enumDef_value::Create(shared_from_this(), m_spEnum);
    if (!spChild) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to create child parser for <%s> in <%s>", szName,
             GetEltName().c_str());
    }
    return spChild;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> is not a valid child of <%s>", szName, GetEltName().c_str());
  return nullptr;
}
