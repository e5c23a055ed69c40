// Base of the parsers of `script` elements: the `type` attribute, the text (with embedded `object`
// elements, kept in document order in a script source) and the start tag's position. At the end
// tag it makes the script blueprint and hands it to AddScriptBlueprint, where the subclass decides
// where the script goes (the enclosing object, or the loading module).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CXMLEltParse.h"

class CBlueprintScript;
class CKVScriptSource;

class CXMLEltParse_script : public CXMLEltParse {
 public:
  CXMLEltParse_script(std::shared_ptr<CXMLEltParse> spParentParser, CNameSpace* pNameSpace);
  ~CXMLEltParse_script() override;

  bool HandleStart(const char** arrAttributes) override;
  bool HandleEnd() override;
  bool HandleCharData(const char* arrCharData, int nLength) override;
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;
  virtual bool AddScriptBlueprint(const std::shared_ptr<CBlueprintScript>& spScriptBlueprint) = 0;

  // Moves the text collected since the last child into the script source.
  bool ProcessCharData();

 private:
  KeltorPtr<CKVString> m_lvStrType;
  std::string m_strCharData;
  KeltorPtr<CKVScriptSource> m_lvScriptSource;
  int32_t m_nLine = -1;
  int32_t m_nColumn = -1;
};
