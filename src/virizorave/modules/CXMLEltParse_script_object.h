// `object` written inside script or property text: its blueprint enters the enclosing script source
// between the text before and after it, once all of its own content has been read.
#pragma once

#include <memory>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CXMLEltParse.h"

class CBlueprintObject;
class CKVScriptSource;

class CXMLEltParse_script_object : public CXMLEltParse {
 public:
  CXMLEltParse_script_object(CKVScriptSource* lvScriptSource, std::shared_ptr<CXMLEltParse> spParentParser,
                             CNameSpace* pNameSpace);
  ~CXMLEltParse_script_object() override;
  static std::shared_ptr<CXMLEltParse_script_object> Create(CKVScriptSource* lvScriptSource,
                                                            std::shared_ptr<CXMLEltParse> spParentParser,
                                                            CNameSpace* pNameSpace);

  bool HandleStart(const char** arrAttributes) override;
  bool HandleEnd() override;
  std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName) override;

 private:
  KeltorPtr<CKVScriptSource> m_lvScriptSource;
  KeltorPtr<CBlueprintObject> m_spBlueprint;
};
