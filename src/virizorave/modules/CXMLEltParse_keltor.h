// The parser of the root element `keltor` of the engine's script documents. The root does not know
// its children at compile time: a process-wide registry maps a child element's name to the static
// record of the parser class that reads it, and the library fills it when it starts
// (keltor::virizorave::InitLibrary), before any document is read.
//
//   CXMLEltParse_keltor_string::REGDATA.Register();   // "string" children now have a parser
//   auto spRoot = CXMLEltParse_keltor::Create(pNameSpace, false, spDocParser);
#pragma once

#include <memory>

#include "virizorave/modules/CXMLChildParserRegistry.h"
#include "virizorave/modules/CXMLEltParse.h"

class CXMLEltParse_keltor : public CXMLEltParse, public CXMLChildParserRegistry<CXMLEltParse_keltor> {
 public:
  using CXMLEltParse::CXMLEltParse;
  static constexpr const char* kRegistryName = "CXMLEltParse_keltor";

  // bSkipObjectInstances: top-level `object` elements are consumed unread (the module's object
  // instances come from another file). Null, after a report, for a null argument.
  static std::shared_ptr<CXMLEltParse_keltor> Create(CNameSpace* pNameSpace, bool bSkipObjectInstances,
                                                     std::shared_ptr<CXMLEltParse> spParentParser);
  bool GetSkipObjectInstances() const { return m_bSkipObjectInstances; }

  bool HandleStart(const char** arrAttributes) override;
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;

 private:
  bool m_bSkipObjectInstances = false;
};

// The library's registration table reaches every registered child class through this header.
#include "virizorave/modules/CXMLEltParse_keltor_enumDef.h"
#include "virizorave/modules/CXMLEltParse_keltor_formatString.h"
#include "virizorave/modules/CXMLEltParse_keltor_object.h"
#include "virizorave/modules/CXMLEltParse_keltor_script.h"
#include "virizorave/modules/CXMLEltParse_keltor_string.h"
#include "virizorave/modules/CXMLEltParse_keltor_template.h"
