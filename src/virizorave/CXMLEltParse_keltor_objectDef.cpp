#include "virizorave/CXMLEltParse_keltor_objectDef.h"

#include "ztcommon/ZTLogSources.h"

CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_objectDef> CXMLEltParse_keltor_objectDef::REGDATA("objectDef");
CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_propertyAlias>
    CXMLEltParse_keltor_objectDef_propertyAlias::REGDATA("propertyAlias");
CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_propertyDef>
    CXMLEltParse_keltor_objectDef_propertyDef::REGDATA("propertyDef");
CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_replicationRule>
    CXMLEltParse_keltor_objectDef_replicationRule::REGDATA("replicationRule");

CXMLEltParse_keltor_objectDef::ChildParserRegistry& CXMLEltParse_keltor_objectDef::GetChildParserRegistry() {
  static ChildParserRegistry s_registry;
  return s_registry;
}

bool CXMLEltParse_keltor_objectDef::RegisterChildParser(const std::string& strElementName,
                                                        CChildParserRegData* pRegData) {
  if (!ZT_CHECK_HANDED_IN(pRegData)) return false;
  ChildParserRegistry& rRegistry = GetChildParserRegistry();
  if (rRegistry.count(strElementName)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to register a second child parser for element %s",
           strElementName.c_str());
    return false;
  }
  rRegistry.emplace(strElementName, pRegData);
  return true;
}

bool CXMLEltParse_keltor_objectDef::ClearChildParsers() {
  GetChildParserRegistry().clear();
  return true;
}
