// Base of the element parsers that read the engine's XML documents (module descriptions, script
// documents, saved objects): one parser object per open element, created by the parser of the
// enclosing element, which it keeps alive through its parent pointer. The document parser
// (CKeltorXMLParser) links each parser to itself before its start tag is handed over.
//
//   class CMyElt : public CXMLEltParse {
//     bool HandleStart(const char** arrAttributes) override {
//       for (; HasMoreAttributes(arrAttributes); arrAttributes += 2) {
//         if (MatchAttr_String(arrAttributes, "name", m_lvStrName)) continue;
//         return RefuseUnknownAttribute(arrAttributes);
//       }
//       return true;
//     }
//   };
#pragma once

#include <memory>
#include <string>

#include "virizorave/core/KeltorPtr.h"
#include "ztcommon/CZTString.h"
#include "ztcommon/ZTLogSite.h"

class CNameSpace;
// -- element stack --
class CKeltorPool;
class CKeltorXMLParser;
class CKVString;
// -- end element stack --

class CXMLEltParse : public std::enable_shared_from_this<CXMLEltParse> {
 public:
  CXMLEltParse(std::shared_ptr<CXMLEltParse> spParent, CNameSpace* pNameSpace)
      : m_spParent(std::move(spParent)), m_pNameSpace(pNameSpace) {}
  virtual ~CXMLEltParse() = default;
  CXMLEltParse(const CXMLEltParse&) = delete;
  CXMLEltParse& operator=(const CXMLEltParse&) = delete;

  const std::shared_ptr<CXMLEltParse>& GetParent() const { return m_spParent; }
  CNameSpace* GetNameSpace() const { return m_pNameSpace; }

  // -- element stack --
  // szEltName: the element's local name; empty for the parser of a whole document.
  CXMLEltParse(const char* szEltName, std::shared_ptr<CXMLEltParse> spParent, CNameSpace* pNameSpace = nullptr)
      : m_spParent(std::move(spParent)), m_pNameSpace(pNameSpace), m_strEltName(szEltName ? szEltName : "") {}

  const CZTString& GetEltName() const { return m_strEltName; }
  void SetEltName(const char* szEltName) { m_strEltName = szEltName ? szEltName : ""; }
  CKeltorXMLParser* GetXMLParser() const { return m_pXMLParser; }
  void SetXMLParser(CKeltorXMLParser* pXMLParser) { m_pXMLParser = pXMLParser; }
  // What the linked document parser holds; null while there is no link.
  CKeltorPool* GetPool() const;
  CKVString* GetResourceName() const;
  CKVString* GetBaseDir() const;

  // Default: attributes, end and text are accepted and ignored; children are refused.
  virtual bool HandleStart(const char** arrAttributes);
  virtual bool HandleEnd();
  // nLength bytes of UTF-8, not terminated; one text may arrive in several pieces.
  virtual bool HandleCharData(const char* arrData, int nLength);
  virtual std::shared_ptr<CXMLEltParse> HandleChildElement(const char* szName);

  // Attribute matchers take the array at its current name, value pair; each compares exactly.
  static bool HasMoreAttributes(const char** arrAttr) { return arrAttr && arrAttr[0] && arrAttr[1]; }
  static bool MatchAttr(const char** arrAttr, const char* szName);
  static bool MatchAttrValue(const char** arrAttr, const char* szValue);
  static bool MatchAttr_String(const char** arrAttr, const char* szName, CZTString& rStrValue);
  // The value is interned in the linked pool; the attribute counts as taken even when that fails.
  bool MatchAttr_String(const char** arrAttr, const char* szName, KeltorPtr<CKVString>& rlvStrValue);
  // Only "true" sets the flag; another value is logged and clears it, and still counts as taken.
  bool MatchAttr_BoolDefaultFalse(const char** arrAttr, const char* szName, bool& rbValue);

  // Logs the current attribute as unknown to this element, for the caller; always false.
  bool RefuseUnknownAttribute(const char** arrAttr, const zt::LogSite& site = zt::LogSite()) const;

  // Hands over the parent pointer, so that a long chain can be let go one parser at a time.
  std::shared_ptr<CXMLEltParse> DetachParent() { return std::move(m_spParent); }
  // -- end element stack --

 private:
  std::shared_ptr<CXMLEltParse> m_spParent;
  CNameSpace* m_pNameSpace;
  // -- element stack --
  CZTString m_strEltName;
  CKeltorXMLParser* m_pXMLParser = nullptr;
  // -- end element stack --
};

// The name the engine's documents give the element-parser base.
using CKeltorXMLEltParser = CXMLEltParse;
