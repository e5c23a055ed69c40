// The parser of the root element `keltor` of the engine's script documents, and its leaf children.
// The root does not know its children at compile time: a process-wide registry maps a child
// element's name to the static record of the parser class that reads it, and the library fills
// it when it starts (keltor::virizorave::InitLibrary).
//
//   CXMLEltParse_keltor_string::REGDATA.Register();   // "string" children now have a parser
//   auto* pRecord = CXMLEltParse_keltor::GetChildParserRegistry().at("string");
#pragma once

#include "virizorave/modules/CXMLChildParserRegistry.h"
#include "virizorave/modules/CXMLEltParse.h"

class CXMLEltParse_keltor : public CXMLEltParse,
                            public CXMLChildParserRegistry<CXMLEltParse_keltor> {
 public:
  using CXMLEltParse::CXMLEltParse;
  static constexpr const char* kRegistryName = "CXMLEltParse_keltor";

  // -- document root: how the document parser of script documents makes the root element's
  // parser; reading the root's children arrives with the script-document parsers --
  static std::shared_ptr<CXMLEltParse_keltor> Create(CNameSpace* pNameSpace, bool bSkipObjectInstances,
                                                     std::shared_ptr<CXMLEltParse> spParentParser) {
    auto spParser = std::make_shared<CXMLEltParse_keltor>(std::move(spParentParser), pNameSpace);
    spParser->SetEltName("keltor");
    spParser->m_bSkipObjectInstances = bSkipObjectInstances;
    return spParser;
  }
  bool GetSkipObjectInstances() const { return m_bSkipObjectInstances; }

 private:
  bool m_bSkipObjectInstances = false;
  // -- end document root --
};

ZT_DECLARE_CHILD_PARSER(CXMLEltParse_keltor, CXMLEltParse_keltor_enumDef);
ZT_DECLARE_CHILD_PARSER(CXMLEltParse_keltor, CXMLEltParse_keltor_formatString);
ZT_DECLARE_CHILD_PARSER(CXMLEltParse_keltor, CXMLEltParse_keltor_object);
ZT_DECLARE_CHILD_PARSER(CXMLEltParse_keltor, CXMLEltParse_keltor_script);
ZT_DECLARE_CHILD_PARSER(CXMLEltParse_keltor, CXMLEltParse_keltor_string);
ZT_DECLARE_CHILD_PARSER(CXMLEltParse_keltor, CXMLEltParse_keltor_template);
