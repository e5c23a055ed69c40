// `value` children of `enumDef`: each appends one name to the enumeration being defined, numbered
// from 0 in document order; a name given twice takes two numbers.
#pragma once

#include <memory>

#include "virizorave/modules/CXMLEltParse.h"

class CEnum;

class CXMLEltParse_keltor_enumDef_value : public CXMLEltParse {
 public:
  CXMLEltParse_keltor_enumDef_value(std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CEnum> spEnum)
      : CXMLEltParse("value", std::move(spParentParser)), m_spEnum(std::move(spEnum)) {}
  static std::shared_ptr<CXMLEltParse_keltor_enumDef_value> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                                   std::shared_ptr<CEnum> spEnum);
  bool HandleStart(const char** arrAttributes) override;

 private:
  std::shared_ptr<CEnum> m_spEnum;
};
