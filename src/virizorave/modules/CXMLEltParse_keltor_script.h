// `script` children of the root element: module-level scripts. The element is read like every
// script; the finished script goes to the loading name space, which parses it by its type and
// enters the names it declares in the module value.
#pragma once

#include <memory>

#include "virizorave/modules/CXMLEltParse_keltor.h"
#include "virizorave/modules/CXMLEltParse_script.h"

class CXMLEltParse_keltor_script : public CXMLEltParse_script {
 public:
  using CXMLEltParse_script::CXMLEltParse_script;
  static CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_script> REGDATA;
  static std::shared_ptr<CXMLEltParse_keltor_script> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                            CNameSpace* pNameSpace);
  bool AddScriptBlueprint(const std::shared_ptr<CBlueprintScript>& spScriptBlueprint) override;
};
