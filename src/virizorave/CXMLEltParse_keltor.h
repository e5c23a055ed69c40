// The parser of the root element `keltor` of the engine's script documents, and its leaf children.
// The root does not know its children at compile time: a process-wide registry maps a child
// element's name to the static record of the parser class that reads it, and the library fills
// it when it starts (keltor::virizorave::InitLibrary).
//
//   CXMLEltParse_keltor_string::REGDATA.Register();   // "string" children now have a parser
//   auto* pRecord = CXMLEltParse_keltor::GetChildParserRegistry().at("string");
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "virizorave/CXMLEltParse.h"

class CXMLEltParse_keltor : public CXMLEltParse {
 public:
  using CXMLEltParse::CXMLEltParse;

  class CChildParserRegData {
   public:
    virtual ~CChildParserRegData() = default;
    virtual std::shared_ptr<CXMLEltParse> CreateChildParser(std::shared_ptr<CXMLEltParse> spParent,
                                                            CNameSpace* pNameSpace) = 0;
  };

  // The static record of one child parser class T; it lives as long as the library.
  template <typename T>
  class CRegData : public CChildParserRegData {
   public:
    explicit CRegData(const char* szElementName) : m_strElementName(szElementName) {}
    std::shared_ptr<CXMLEltParse> CreateChildParser(std::shared_ptr<CXMLEltParse> spParent,
                                                    CNameSpace* pNameSpace) override {
      return std::make_shared<T>(std::move(spParent), pNameSpace);
    }
    bool Register() { return CXMLEltParse_keltor::RegisterChildParser(m_strElementName, this); }
    const std::string& GetElementName() const { return m_strElementName; }

   private:
    std::string m_strElementName;
  };

  // Element names compare exactly, letter case included. The map does not own the records.
  using ChildParserRegistry = std::unordered_map<std::string, CChildParserRegData*>;
  static ChildParserRegistry& GetChildParserRegistry();
  // Refuses a null record and a name already registered; the earlier record stays.
  static bool RegisterChildParser(const std::string& strElementName, CChildParserRegData* pRegData);
  static bool ClearChildParsers();
};

#define ZT_DECLARE_KELTOR_CHILD_PARSER(Class)                \
  class Class : public CXMLEltParse {                        \
   public:                                                   \
    using CXMLEltParse::CXMLEltParse;                        \
    static CXMLEltParse_keltor::CRegData<Class> REGDATA;     \
  }

ZT_DECLARE_KELTOR_CHILD_PARSER(CXMLEltParse_keltor_enumDef);
ZT_DECLARE_KELTOR_CHILD_PARSER(CXMLEltParse_keltor_formatString);
ZT_DECLARE_KELTOR_CHILD_PARSER(CXMLEltParse_keltor_object);
ZT_DECLARE_KELTOR_CHILD_PARSER(CXMLEltParse_keltor_script);
ZT_DECLARE_KELTOR_CHILD_PARSER(CXMLEltParse_keltor_string);
ZT_DECLARE_KELTOR_CHILD_PARSER(CXMLEltParse_keltor_template);

#undef ZT_DECLARE_KELTOR_CHILD_PARSER
