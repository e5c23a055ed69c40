// CXMLElementParser: the base of the element parsers that CQuillParser drives, one object per open
// element; CXMLEltParse_WellFormed: the element parser that accepts any well-formed element.
//
// For one element the reader calls the parent's HandleChildElement (which makes the child's parser
// or refuses the child), then the child's HandleStart once, then its HandleCharData for text
// directly inside it (in pieces, as expat delivers them) and the same sequence for each of its own
// children, and finally its HandleEnd once. A parent sees a child's start but not its end: a child
// hands its result on itself, in HandleEnd, through its parent pointer. Any false or null answer
// fails the whole document.
//
//   class CXMLEltParse_Release : public CXMLElementParser {
//     bool HandleStart(const CXMLAttributeMap& mapAttributes) override {
//       auto [nIndex, strValue] = GetSingleAttribute(mapAttributes, {"file", "name", ""});
//       return nIndex >= 0;
//     }
//     bool HandleEnd() override { ... }
//   };
//
//   // Is the file well-formed XML?
//   CQuillParser parser(std::make_shared<CXMLEltParse_WellFormed>("", nullptr));
//   bool bWellFormed = parser.ParseFile("scene.dae");
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ztcommon/CZTString.h"

class CQuillParser;

// Attribute name to value; names as the document spells them, so their order there is lost.
using CXMLAttributeMap = std::map<CZTString, CZTString>;

class CXMLElementParser : public std::enable_shared_from_this<CXMLElementParser> {
 public:
  // A document parser has an empty name and no parent.
  CXMLElementParser(const CZTString& strEltName, std::shared_ptr<CXMLElementParser> spParent);
  virtual ~CXMLElementParser();
  CXMLElementParser(const CXMLElementParser&) = delete;
  CXMLElementParser& operator=(const CXMLElementParser&) = delete;

  virtual bool HandleStart(const CXMLAttributeMap& mapAttributes) = 0;
  virtual bool HandleEnd() = 0;
  // Text is ignored unless a class wants it.
  virtual bool HandleCharData(const CZTString& rStrCharData);
  // Refuses every child unless a class takes them.
  virtual std::shared_ptr<CXMLElementParser> HandleChildElement(const CZTString& strChildName);

  // Picks the one attribute of a set of mutually exclusive ones. The candidates are attribute names
  // in a fixed order; an empty candidate allows none of them. Gives (candidate index, value), or
  // (-1, empty) after logging why the attributes do not fit.
  std::pair<int32_t, CZTString> GetSingleAttribute(const CXMLAttributeMap& mapAttributes,
                                                   const std::vector<CZTString>& vecCandidates) const;

  // The reader's file name and its directory; empty while no reader drives this parser.
  CZTString GetFilename() const;
  CZTString GetBaseDir() const;

  const CZTString& GetEltName() const { return m_strEltName; }
  const std::shared_ptr<CXMLElementParser>& GetParent() const { return m_spParent; }
  // The reader that pushed this parser (for its line and column), or null.
  CQuillParser* GetQuillParser() const { return m_pQuillParser; }

 private:
  friend class CQuillParser;

  CZTString m_strEltName;
  std::shared_ptr<CXMLElementParser> m_spParent;
  // Not owned: the reader outlives the element parsers it drives.
  CQuillParser* m_pQuillParser = nullptr;
};

class CXMLEltParse_WellFormed : public CXMLElementParser {
 public:
  using CXMLElementParser::CXMLElementParser;

  // Null, logged, without a parent: only a document parser has none, and that one is made directly.
  static std::shared_ptr<CXMLEltParse_WellFormed> Create(const CZTString& strEltName,
                                                         std::shared_ptr<CXMLElementParser> spParent);

  bool HandleStart(const CXMLAttributeMap& mapAttributes) override;
  bool HandleEnd() override;
  bool HandleCharData(const CZTString& rStrCharData) override;
  std::shared_ptr<CXMLElementParser> HandleChildElement(const CZTString& strChildName) override;
};
