// A process-wide registry of child-element parsers for one owning parser class: it maps a child
// element's name to the static record of the parser class that reads it. The owner does not know
// its children at compile time; the library (or a module) registers them when it starts.
//
//   class CXMLEltParse_keltor : public CXMLEltParse, public CXMLChildParserRegistry<CXMLEltParse_keltor> {
//    public:
//     static constexpr const char* kRegistryName = "CXMLEltParse_keltor";   // names its log lines
//   };
//   CXMLEltParse_keltor::CRegData<CXMLEltParse_keltor_string> REGDATA("string");
//   REGDATA.Register();
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "virizorave/modules/CXMLEltParse.h"
#include "ztcommon/CZTString.h"
#include "ztcommon/ZTLogSources.h"

template <typename TOwner>
class CXMLChildParserRegistry {
 public:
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
      // A class with its own Create checks its arguments and names its element itself.
      if constexpr (requires { T::Create(std::move(spParent), pNameSpace); }) {
        return T::Create(std::move(spParent), pNameSpace);
      } else {
        auto spChild = std::make_shared<T>(std::move(spParent), pNameSpace);
        spChild->SetEltName(m_strElementName.c_str());  // the element stack pops by this name
        return spChild;
      }
    }
    bool Register() { return TOwner::RegisterChildParser(m_strElementName, this); }
    const std::string& GetElementName() const { return m_strElementName; }

   private:
    std::string m_strElementName;
  };

  // Element names compare exactly, letter case included. The map does not own the records.
  using ChildParserRegistry = std::unordered_map<std::string, CChildParserRegData*>;

  static ChildParserRegistry& GetChildParserRegistry() {
    static ChildParserRegistry s_registry;
    return s_registry;
  }

  // Refuses a null record and a name already registered; the earlier record stays. Reports name
  // the owner's function and file, as if it had its own copy.
  static bool RegisterChildParser(const std::string& strElementName, CChildParserRegData* pRegData) {
    const CZTString strFunction = CZTString(TOwner::kRegistryName) + "::RegisterChildParser";
    if (!pRegData) {
      zt_LogHandedInNull("pRegData", zt::LogSiteName{strFunction.c_str(), TOwner::kRegistryName});
      return false;
    }
    ChildParserRegistry& rRegistry = GetChildParserRegistry();
    if (rRegistry.count(strElementName)) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, (zt::LogSiteName{strFunction.c_str(), TOwner::kRegistryName}),
                "Tried to register a second child parser for element %s", strElementName.c_str());
      return false;
    }
    rRegistry.emplace(strElementName, pRegData);
    return true;
  }

  static bool ClearChildParsers() {
    GetChildParserRegistry().clear();
    return true;
  }
};
