// `template` children of the root element: the module's named templates. Each is read into a
// blueprint whose contents follow the grammar of object content; nothing about its type is checked
// here. The blueprint joins the name space's template table at the end tag, so a template that
// fails inside its contents never reaches the table.
#pragma once

#include <memory>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CXMLEltParse_keltor.h"

class CBlueprintObject;

class CXMLEltParse_keltor_template : public CXMLEltParse {
 public:
  using CXMLEltParse::CXMLEltParse;
  static CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_template> REGDATA;
  static std::shared_ptr<CXMLEltParse_keltor_template> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                              CNameSpace* pNameSpace);

  bool HandleStart(const char** arrAttributes) override;
  bool HandleEnd() override;
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;

  CBlueprintObject* GetBlueprint() const { return m_spBlueprint.get(); }

 private:
  KeltorPtr<CBlueprintObject> m_spBlueprint;
};
