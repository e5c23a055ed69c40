// `proto` in object content: the name of a prototype the enclosing object is built from.
#pragma once

#include <memory>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CXMLEltParse.h"

class CBlueprintObject;

class CXMLEltParse_objectInst_proto : public CXMLEltParse {
 public:
  CXMLEltParse_objectInst_proto(CBlueprintObject* spBlueprint, std::shared_ptr<CXMLEltParse> spParentParser);
  ~CXMLEltParse_objectInst_proto() override;
  static std::shared_ptr<CXMLEltParse_objectInst_proto> Create(CBlueprintObject* spBlueprint,
                                                               std::shared_ptr<CXMLEltParse> spParentParser);
  bool HandleStart(const char** arrAttributes) override;

 private:
  KeltorPtr<CBlueprintObject> m_spBlueprint;
};
