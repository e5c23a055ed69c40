// CQuillParser: reads one XML document that is not module content through expat and a chain of
// element parsers (CXMLElementParser), one per open element. It knows no element names: the
// document parser handed to the constructor makes the parser of the root element, each element
// parser those of its children. Readers of particular files derive from it or just hand it their
// document parser.
//
//   CQuillParser parser(std::make_shared<CXMLEltParse_DocProducts>(&products));
//   if (!parser.ParseFile("products.xml")) ...     // the reasons are in the "Quill XML System" log
//
// Bytes from elsewhere go in through the push interface:
//   parser.StartParsing("clipboard");
//   void* pvBuffer = parser.GetParseBuffer(1024);  // fill up to 1024 bytes
//   parser.ParseLastBuffer(nBytes, bLast);         // repeat until bLast
//
// A parser reads one document: created -> parsing -> parsed. A failure (or a file that cannot be
// opened) leaves it parsing and good only for destruction.
#pragma once

#include <memory>

#include "ztcommon/CExpatDriver.h"
#include "ztcommon/CXMLElementParser.h"
#include "ztcommon/CZTString.h"

class CQuillParser : private CExpatEventSink {
 public:
  static constexpr int kFileBufferSize = 1024;

  // REQUIRES: spDocParser is a document parser (empty name, no parent).
  explicit CQuillParser(std::shared_ptr<CXMLElementParser> spDocParser);
  ~CQuillParser() override;
  CQuillParser(const CQuillParser&) = delete;
  CQuillParser& operator=(const CQuillParser&) = delete;

  bool ParseFile(const CZTString& rStrFilename);

  bool StartParsing(const CZTString& rStrFilename);
  void* GetParseBuffer(int nBufferSize);
  // nLen > 0 bytes of the last buffer; bFinished marks the document's last piece.
  bool ParseLastBuffer(int nLen, bool bFinished);

  int GetCurLineNumber() const;    // from 1, -1 without an expat parser
  int GetCurColumnNumber() const;  // from 0, -1 without an expat parser

  bool IsValid() const;

  bool PushElement(const CZTString& strEltName, const CXMLAttributeMap& mapAttributes);
  bool PopElement(const CZTString& strEltName);
  bool HandleCharData(const CZTString& rStrCharData);

 private:
  friend class CXMLElementParser;  // reads the file name and directory

  bool OnStartElement(const char* szLocalName, const char** ppAttributes) override;
  bool OnEndElement(const char* szLocalName) override;
  bool OnCharData(const char* pData, int nLength) override;

  std::unique_ptr<CExpatDriver> m_pExpatParser;
  bool m_bIsParsing = false;
  bool m_bHasParsed = false;
  CZTString m_strBaseDir;
  CZTString m_strFilename;
  std::shared_ptr<CXMLElementParser> m_spCurEltParser;
  // Reused for every event, so that names and text cost no allocation once they have grown.
  CZTString m_strEventName;
  CZTString m_strCharData;
  CXMLAttributeMap m_mapAttributes;
};
