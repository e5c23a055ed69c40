// Base of the element parsers that read the engine's script documents: one parser object per open
// element. Only what the child-parser registries need exists so far; the parsing itself arrives with
// the module-file reader.
#pragma once

#include <memory>

class CNameSpace;

class CXMLEltParse {
 public:
  CXMLEltParse(std::shared_ptr<CXMLEltParse> spParent, CNameSpace* pNameSpace)
      : m_spParent(std::move(spParent)), m_pNameSpace(pNameSpace) {}
  virtual ~CXMLEltParse() = default;
  CXMLEltParse(const CXMLEltParse&) = delete;
  CXMLEltParse& operator=(const CXMLEltParse&) = delete;

  const std::shared_ptr<CXMLEltParse>& GetParent() const { return m_spParent; }
  CNameSpace* GetNameSpace() const { return m_pNameSpace; }

 private:
  std::shared_ptr<CXMLEltParse> m_spParent;
  CNameSpace* m_pNameSpace;
};
