#include "virizorave/modules/CXMLEltParse_keltor_string.h"

#include "virizorave/modules/CKVModule.h"
#include "virizorave/modules/CNameSpace.h"
#include "ztcommon/ZTLogSources.h"

CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_string> CXMLEltParse_keltor_string::REGDATA("string");

std::shared_ptr<CXMLEltParse_keltor_string> CXMLEltParse_keltor_string::Create(
    std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace) {
  if (!ZT_CHECK_HANDED_IN(spParentParser)) return nullptr;
  if (!ZT_CHECK_HANDED_IN(pNameSpace)) return nullptr;
  return std::make_shared<CXMLEltParse_keltor_string>("string", std::move(spParentParser), pNameSpace);
}

bool CXMLEltParse_keltor_string::HandleStart(const char** arrAttributes) {
  CNameSpace* pNameSpace = GetNameSpace();
  if (!ZT_CHECK_NOT_NULL_AS(pNameSpace, "m_pNameSpace")) return false;
  CKVModule* lvModule = pNameSpace->GetKeltorValue();
  if (!ZT_CHECK_NOT_NULL(lvModule)) return false;
  CZTString strID;
  CZTString strValue;
  for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
    if (MatchAttr_String(arrAttributes, "id", strID)) continue;
    if (MatchAttr_String(arrAttributes, "value", strValue)) continue;
    return RefuseUnknownAttribute(arrAttributes);
  }
  if (strID.empty()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> missing required attribute '%s'.", GetEltName().c_str(), "id");
    return false;
  }
  if (!lvModule->AddString(strID.ToStd(), strValue.ToStd())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to add string entry \"%s\" - \"%s\".", strID.c_str(), strValue.c_str());
    return false;
  }
  return true;
}
