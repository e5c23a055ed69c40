// `object` in object content: a child object stored in the property `name` of the enclosing
// blueprint. It reaches the enclosing blueprint at its end tag, after all of its own content.
#pragma once

#include <memory>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CXMLEltParse.h"

class CBlueprintObject;

class CXMLEltParse_objectInst_object : public CXMLEltParse {
 public:
  CXMLEltParse_objectInst_object(CBlueprintObject* spBlueprint, std::shared_ptr<CXMLEltParse> spParentParser,
                                 CNameSpace* pNameSpace);
  ~CXMLEltParse_objectInst_object() override;
  static std::shared_ptr<CXMLEltParse_objectInst_object> Create(CBlueprintObject* spBlueprint,
                                                                std::shared_ptr<CXMLEltParse> spParentParser,
                                                                CNameSpace* pNameSpace);

  bool HandleStart(const char** arrAttributes) override;
  bool HandleEnd() override;
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;

 private:
  KeltorPtr<CBlueprintObject> m_spBlueprint;
  KeltorPtr<CBlueprintObject> m_spSubObjectBlueprint;
  bool m_bSkipped = false;
};
