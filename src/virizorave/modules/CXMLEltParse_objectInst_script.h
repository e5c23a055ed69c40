// `script` in object content: the script joins the enclosing object's blueprint.
#pragma once

#include <memory>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CXMLEltParse_script.h"

class CBlueprintObject;

class CXMLEltParse_objectInst_script : public CXMLEltParse_script {
 public:
  CXMLEltParse_objectInst_script(CBlueprintObject* spBlueprint, std::shared_ptr<CXMLEltParse> spParentParser,
                                 CNameSpace* pNameSpace);
  ~CXMLEltParse_objectInst_script() override;
  static std::shared_ptr<CXMLEltParse_objectInst_script> Create(CBlueprintObject* spBlueprint,
                                                                std::shared_ptr<CXMLEltParse> spParentParser,
                                                                CNameSpace* pNameSpace);
  bool AddScriptBlueprint(const std::shared_ptr<CBlueprintScript>& spScriptBlueprint) override;

 private:
  KeltorPtr<CBlueprintObject> m_spBlueprint;
};
