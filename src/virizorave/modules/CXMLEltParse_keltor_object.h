// `object` children of the root element: the module's named object instances. Each is read into a
// blueprint, and nothing about its type is checked here; the blueprint joins the name space's
// instantiation table at the end tag. An object limited to other platforms is consumed whole.
//
// The static HandleChildElement is the one grammar of object content, shared by every element
// that holds it (top-level objects, templates, nested and script objects, object definitions).
#pragma once

#include <memory>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CXMLEltParse_keltor.h"

class CBlueprintObject;

class CXMLEltParse_keltor_object : public CXMLEltParse {
 public:
  using CXMLEltParse::CXMLEltParse;
  static CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_object> REGDATA;
  static std::shared_ptr<CXMLEltParse_keltor_object> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                            CNameSpace* pNameSpace);

  // The object-content dispatch: `property`, `object`, `proto` and `script` fill spBlueprint; any
  // other name is refused naming szParentName.
  static std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szParentName, CBlueprintObject* spBlueprint,
                                                          const char* szChildName, CNameSpace* pNameSpace,
                                                          std::shared_ptr<CXMLEltParse> spParentParser);

  bool HandleStart(const char** arrAttributes) override;
  bool HandleEnd() override;
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;

  CBlueprintObject* GetBlueprint() const { return m_spBlueprint.get(); }
  bool IsPlatformExcluded() const { return m_bPlatformExcluded; }

 private:
  KeltorPtr<CBlueprintObject> m_spBlueprint;
  bool m_bPlatformExcluded = false;
};
