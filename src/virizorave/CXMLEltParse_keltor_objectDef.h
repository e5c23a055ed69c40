// The parser of `objectDef` children of the root element, with its own child-parser registry.
// The library registers propertyAlias, propertyDef and replicationRule when it starts; modules may
// add further children later (the game module's goDef).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "virizorave/CXMLEltParse_keltor.h"

class CXMLEltParse_keltor_objectDef : public CXMLEltParse {
 public:
  using CXMLEltParse::CXMLEltParse;

  static CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_objectDef> REGDATA;

  class CChildParserRegData {
   public:
    virtual ~CChildParserRegData() = default;
    virtual std::shared_ptr<CXMLEltParse> CreateChildParser(std::shared_ptr<CXMLEltParse> spParent,
                                                            CNameSpace* pNameSpace) = 0;
  };

  template <typename T>
  class CRegData : public CChildParserRegData {
   public:
    explicit CRegData(const char* szElementName) : m_strElementName(szElementName) {}
    std::shared_ptr<CXMLEltParse> CreateChildParser(std::shared_ptr<CXMLEltParse> spParent,
                                                    CNameSpace* pNameSpace) override {
      return std::make_shared<T>(std::move(spParent), pNameSpace);
    }
    bool Register() { return CXMLEltParse_keltor_objectDef::RegisterChildParser(m_strElementName, this); }
    const std::string& GetElementName() const { return m_strElementName; }

   private:
    std::string m_strElementName;
  };

  using ChildParserRegistry = std::unordered_map<std::string, CChildParserRegData*>;
  static ChildParserRegistry& GetChildParserRegistry();
  static bool RegisterChildParser(const std::string& strElementName, CChildParserRegData* pRegData);
  static bool ClearChildParsers();
};

#define ZT_DECLARE_OBJECTDEF_CHILD_PARSER(Class)                  \
  class Class : public CXMLEltParse {                             \
   public:                                                        \
    using CXMLEltParse::CXMLEltParse;                             \
    static CXMLEltParse_keltor_objectDef::CRegData<Class> REGDATA; \
  }

ZT_DECLARE_OBJECTDEF_CHILD_PARSER(CXMLEltParse_keltor_objectDef_propertyAlias);
ZT_DECLARE_OBJECTDEF_CHILD_PARSER(CXMLEltParse_keltor_objectDef_propertyDef);
ZT_DECLARE_OBJECTDEF_CHILD_PARSER(CXMLEltParse_keltor_objectDef_replicationRule);

#undef ZT_DECLARE_OBJECTDEF_CHILD_PARSER
