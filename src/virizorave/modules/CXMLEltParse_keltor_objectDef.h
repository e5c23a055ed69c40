// The parser of `objectDef` children of the root element, with its own child-parser registry.
// The library registers propertyAlias, propertyDef and replicationRule when it starts; modules may
// add further children later (the game module's goDef).
#pragma once

#include "virizorave/modules/CXMLChildParserRegistry.h"
#include "virizorave/modules/CXMLEltParse_keltor.h"

class CXMLEltParse_keltor_objectDef : public CXMLEltParse,
                                      public CXMLChildParserRegistry<CXMLEltParse_keltor_objectDef> {
 public:
  using CXMLEltParse::CXMLEltParse;
  static constexpr const char* kRegistryName = "CXMLEltParse_keltor_objectDef";

  static CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_objectDef> REGDATA;
};

ZT_DECLARE_CHILD_PARSER(CXMLEltParse_keltor_objectDef, CXMLEltParse_keltor_objectDef_propertyAlias);
ZT_DECLARE_CHILD_PARSER(CXMLEltParse_keltor_objectDef, CXMLEltParse_keltor_objectDef_propertyDef);
ZT_DECLARE_CHILD_PARSER(CXMLEltParse_keltor_objectDef, CXMLEltParse_keltor_objectDef_replicationRule);
