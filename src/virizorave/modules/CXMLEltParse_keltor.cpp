#include "virizorave/modules/CXMLEltParse_keltor.h"

CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_enumDef> CXMLEltParse_keltor_enumDef::REGDATA("enumDef");
CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_formatString> CXMLEltParse_keltor_formatString::REGDATA(
    "formatString");
CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_object> CXMLEltParse_keltor_object::REGDATA("object");
CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_script> CXMLEltParse_keltor_script::REGDATA("script");
CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_string> CXMLEltParse_keltor_string::REGDATA("string");
CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_template> CXMLEltParse_keltor_template::REGDATA("template");
