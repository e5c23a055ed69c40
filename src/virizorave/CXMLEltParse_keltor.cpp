#include "virizorave/CXMLEltParse_keltor.h"

#include "ztcommon/ZTLogSources.h"

CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_enumDef> CXMLEltParse_keltor_enumDef::REGDATA("enumDef");
CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_formatString> CXMLEltParse_keltor_formatString::REGDATA(
    "formatString");
CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_object> CXMLEltParse_keltor_object::REGDATA("object");
CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_script> CXMLEltParse_keltor_script::REGDATA("script");
CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_string> CXMLEltParse_keltor_string::REGDATA("string");
CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_template> CXMLEltParse_keltor_template::REGDATA("template");

CXMLEltParse_keltor::ChildParserRegistry& CXMLEltParse_keltor::GetChildParserRegistry() {
  static ChildParserRegistry s_registry;
  return s_registry;
}

bool CXMLEltParse_keltor::RegisterChildParser(const std::string& strElementName, CChildParserRegData* pRegData) {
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

bool CXMLEltParse_keltor::ClearChildParsers() {
  GetChildParserRegistry().clear();
  return true;
}
