// `formatString` children of the root element: a format string of the module value, entered at the start tag.
// Both attributes stay plain text; an empty `id` counts as missing.
#pragma once

#include <memory>

#include "virizorave/modules/CXMLEltParse_keltor.h"

class CXMLEltParse_keltor_formatString : public CXMLEltParse {
 public:
  using CXMLEltParse::CXMLEltParse;
  static CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_formatString> REGDATA;
  static std::shared_ptr<CXMLEltParse_keltor_formatString> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                            CNameSpace* pNameSpace);
  bool HandleStart(const char** arrAttributes) override;
};
