#include "virizorave/modules/CXMLEltParse_keltor_objectDef.h"

CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_objectDef> CXMLEltParse_keltor_objectDef::REGDATA("objectDef");
CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_propertyAlias>
    CXMLEltParse_keltor_objectDef_propertyAlias::REGDATA("propertyAlias");
CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_propertyDef>
    CXMLEltParse_keltor_objectDef_propertyDef::REGDATA("propertyDef");
CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_replicationRule>
    CXMLEltParse_keltor_objectDef_replicationRule::REGDATA("replicationRule");
