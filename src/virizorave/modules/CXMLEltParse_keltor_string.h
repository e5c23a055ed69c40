// `string` children of the root element: an entry of the module value's string tables, entered at the start tag.
// Both attributes stay plain text; an empty `id` counts as missing.
#pragma once

#include <memory>

#include "virizorave/modules/CXMLEltParse_keltor.h"

class CXMLEltParse_keltor_string : public CXMLEltParse {
 public:
  using CXMLEltParse::CXMLEltParse;
  static CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_string> REGDATA;
  static std::shared_ptr<CXMLEltParse_keltor_string> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                            CNameSpace* pNameSpace);
  bool HandleStart(const char** arrAttributes) override;
};
