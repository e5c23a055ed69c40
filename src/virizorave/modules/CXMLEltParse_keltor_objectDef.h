// `objectDef` children of the root element: an object definition read into a definition blueprint
// that the name space receives at the end tag. The element's own children are found through a
// registry of their own (the library registers propertyAlias, propertyDef and replicationRule;
// modules add more, the game module its goDef); any other child is object content of the
// definition's default object.
#pragma once

#include <memory>
#include <string>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CXMLChildParserRegistry.h"
#include "virizorave/modules/CXMLEltParse_keltor.h"

class CBlueprintObjectDef;
class CKVScriptSource;

class CXMLEltParse_keltor_objectDef : public CXMLEltParse,
                                      public CXMLChildParserRegistry<CXMLEltParse_keltor_objectDef> {
 public:
  using CXMLEltParse::CXMLEltParse;
  static constexpr const char* kRegistryName = "CXMLEltParse_keltor_objectDef";
  static CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_objectDef> REGDATA;
  static std::shared_ptr<CXMLEltParse_keltor_objectDef> Create(std::shared_ptr<CXMLEltParse> spParentParser,
                                                               CNameSpace* pNameSpace);

  bool HandleStart(const char** arrAttributes) override;
  bool HandleEnd() override;
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;

  // What a registered child reads into: its parent's blueprint. Null while the start tag has not
  // succeeded, or when spParser is no definition parser.
  static std::shared_ptr<CBlueprintObjectDef> GetBlueprintOf(const std::shared_ptr<CXMLEltParse>& spParser);
  const std::shared_ptr<CBlueprintObjectDef>& GetBlueprint() const { return m_spBlueprint; }

 private:
  std::shared_ptr<CBlueprintObjectDef> m_spBlueprint;
};

#include "virizorave/modules/CXMLEltParse_keltor_objectDef_propertyAlias.h"
#include "virizorave/modules/CXMLEltParse_keltor_objectDef_propertyDef.h"
#include "virizorave/modules/CXMLEltParse_keltor_objectDef_replicationRule.h"
