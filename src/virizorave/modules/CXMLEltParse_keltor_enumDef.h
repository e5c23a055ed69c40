// `enumDef` children of the root element: an enumeration whose `value` children name its values in
// document order. The name space loads it when the element ends.
#pragma once

#include <memory>

#include "virizorave/modules/CXMLEltParse_keltor.h"

class CEnum;

class CXMLEltParse_keltor_enumDef : public CXMLEltParse {
 public:
  using CXMLEltParse::CXMLEltParse;
  static CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_enumDef> REGDATA;
  static std::shared_ptr<CXMLEltParse_keltor_enumDef> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                             CNameSpace* pNameSpace);

  bool HandleStart(const char** arrAttributes) override;
  bool HandleEnd() override;
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;

  const std::shared_ptr<CEnum>& GetEnum() const { return m_spEnum; }

 private:
  std::shared_ptr<CEnum> m_spEnum;
};
