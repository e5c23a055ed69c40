// `propertyDef` in `objectDef`: a property definition, added at the start tag, and its default
// value, added to the definition's default object at the end tag: a literal (`value` or
// `default`), a query (`from`) or the element's content, a query script with embedded objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "virizorave/modules/CXMLEltParse_keltor_objectDef.h"

class CXMLEltParse_keltor_objectDef_propertyDef : public CXMLEltParse {
 public:
  CXMLEltParse_keltor_objectDef_propertyDef(std::shared_ptr<CXMLEltParse> spParentParser,
                                            std::shared_ptr<CBlueprintObjectDef> spBlueprint, CNameSpace* pNameSpace);
  ~CXMLEltParse_keltor_objectDef_propertyDef() override;
  static CXMLEltParse_keltor_objectDef::CRegData<CXMLEltParse_keltor_objectDef_propertyDef> REGDATA;
  static std::shared_ptr<CXMLEltParse_keltor_objectDef_propertyDef> Create(
      std::shared_ptr<CXMLEltParse> spParentParser, std::shared_ptr<CBlueprintObjectDef> spBlueprint,
      CNameSpace* pNameSpace);
  static std::shared_ptr<CXMLEltParse_keltor_objectDef_propertyDef> Create(
      std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace);

  bool HandleStart(const char** arrAttributes) override;
  bool HandleEnd() override;
  bool HandleCharData(const char* arrCharData, int nLength) override;
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;
  bool ProcessCharData();

 private:
  void LogValueConflict(const char* szMessage) const;

  std::shared_ptr<CBlueprintObjectDef> m_spBlueprint;
  KeltorPtr<CKVString> m_kvName;
  bool m_bHasValueAttr = false;
  bool m_bAttrGivesValue = false;
  KeltorPtr<CKVString> m_kvValue;
  KeltorPtr<CKVScriptSource> m_kvScriptSource;
  int32_t m_nLine = -1;
  int32_t m_nColumn = -1;
  std::string m_strCharData;
};
