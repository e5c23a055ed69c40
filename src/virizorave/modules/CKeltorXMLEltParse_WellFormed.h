// Parsers that accept a whole subtree without reading it: each answers every child with another
// parser of its own kind, and takes attributes, text and end as the base does.
//
//   return CKeltorXMLEltParse_WellFormed::Create(shared_from_this(), szChildName);   // skip it
#pragma once

#include <memory>

#include "virizorave/modules/CXMLEltParse.h"

class CKeltorXMLEltParse_WellFormed : public CXMLEltParse {
 public:
  using CXMLEltParse::CXMLEltParse;
  static std::shared_ptr<CKeltorXMLEltParse_WellFormed> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                               const char* szEltName);
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;
};

// The object-content parsers' way of skipping an element they do not read.
class CXMLEltParse_keltor_object_dummy_child : public CXMLEltParse {
 public:
  using CXMLEltParse::CXMLEltParse;
  // No checks: the callers hand over what they were given.
  static std::shared_ptr<CXMLEltParse_keltor_object_dummy_child> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                                        const char* szEltName);
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;
};
