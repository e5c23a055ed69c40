// `property` in object content: one property value of the enclosing blueprint, given by exactly one
// of a literal (`value`), an object reference (`ref`), a query (`from`) or the element's content, a
// query script whose text runs and embedded `object` elements are kept in document order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CXMLEltParse.h"

class CBlueprintObject;
class CKVScriptSource;

class CXMLEltParse_objectInst_property : public CXMLEltParse {
 public:
  CXMLEltParse_objectInst_property(CBlueprintObject* spBlueprint, std::shared_ptr<CXMLEltParse> spParentParser,
                                   CNameSpace* pNameSpace);
  ~CXMLEltParse_objectInst_property() override;
  static std::shared_ptr<CXMLEltParse_objectInst_property> Create(CBlueprintObject* spBlueprint,
                                                                  std::shared_ptr<CXMLEltParse> spParentParser,
                                                                  CNameSpace* pNameSpace);

  bool HandleStart(const char** arrAttributes) override;
  bool HandleEnd() override;
  bool HandleCharData(const char* arrCharData, int nLength) override;
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;
  // Moves the text collected since the last child into the script source.
  bool ProcessCharData();

 private:
  void LogValueConflict(const char* szMessage) const;

  KeltorPtr<CBlueprintObject> m_spBlueprint;
  KeltorPtr<CKVString> m_lvStrName;
  int32_t m_eValueKind = 0;
  bool m_bValueGivenByAttr = false;
  bool m_bSkipped = false;
  KeltorPtr<CKVString> m_lvStrValue;
  KeltorPtr<CKVScriptSource> m_lvScriptSource;
  int32_t m_nLine = -1;
  int32_t m_nColumn = -1;
  std::string m_strCharData;
};
