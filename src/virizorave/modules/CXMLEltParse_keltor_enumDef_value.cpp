#include "virizorave/modules/CXMLEltParse_keltor_enumDef_value.h"

#include "virizorave/objects/CEnum.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLogSources.h"

std::shared_ptr<CXMLEltParse_keltor_enumDef_value> CXMLEltParse_keltor_enumDef_value::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CEnum> spEnum) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(spEnum)) return nullptr;
  return std::make_shared<CXMLEltParse_keltor_enumDef_value>(std::move(spParentParser), std::move(spEnum));
}

bool CXMLEltParse_keltor_enumDef_value::HandleStart(const char** arrAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_spEnum)) return false;
  KeltorPtr<CKVString> lvStrName;
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "name", lvStrName)) continue;
    return RefuseUnknownAttribute(arrAttributes);
  }
  if (!lvStrName) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), "name");
    return false;
  }
  if (m_spEnum->AddValue(lvStrName) < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add value '%s' to enum '%s'", lvStrName->CStr(),
           m_spEnum->GetNameCStr());
    return false;
  }
  return true;
}
