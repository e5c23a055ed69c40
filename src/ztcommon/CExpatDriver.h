// CExpatDriver: one expat parser set up the way both of the system's XML readers want it, namespace
// processing with '^' between namespace and local name, input pushed in pieces straight into
// expat's own buffer, and the three events handed to a sink with element names cut to their local
// part. A sink answers false to stop the document at once; the piece being parsed then fails with
// expat's "parsing aborted".
//
//   class CCounter : public CExpatEventSink { ... };
//   CCounter sink;
//   std::unique_ptr<CExpatDriver> pDriver = CExpatDriver::Create(sink);
//   void* pvBuffer = pDriver->GetBuffer(1024);
//   ... fill nBytes of it ...
//   if (!pDriver->ParseBuffer(nBytes, bLast)) log(pDriver->GetErrorCode(), pDriver->GetErrorText());
#pragma once

#include <memory>

class CExpatEventSink {
 public:
  virtual ~CExpatEventSink() = default;
  // ppAttributes: name, value, name, value, ..., null; names as expat gives them (a namespaced
  // attribute is namespace URI, '^', local name).
  virtual bool OnStartElement(const char* szLocalName, const char** ppAttributes) = 0;
  virtual bool OnEndElement(const char* szLocalName) = 0;
  // nLength bytes of UTF-8, not terminated; a text may arrive in several pieces.
  virtual bool OnCharData(const char* pData, int nLength) = 0;
};

class CExpatDriver {
 public:
  static constexpr char kNamespaceSeparator = '^';

  // Null when expat cannot make a parser. The sink must outlive the driver.
  static std::unique_ptr<CExpatDriver> Create(CExpatEventSink& rSink);
  ~CExpatDriver();
  CExpatDriver(const CExpatDriver&) = delete;
  CExpatDriver& operator=(const CExpatDriver&) = delete;

  // A writable piece of expat's input buffer, or null.
  void* GetBuffer(int nSize);
  // Parses nLength bytes of the piece GetBuffer gave; the document ends with a piece marked final.
  bool ParseBuffer(int nLength, bool bFinal);

  int GetCurrentLine() const;    // from 1
  int GetCurrentColumn() const;  // from 0
  int GetErrorCode() const;
  const char* GetErrorText() const;

  // The part of an expat element name after the first separator; a name without one is whole.
  static const char* LocalName(const char* szName);

 private:
  struct Handlers;
  CExpatDriver(void* pParser, CExpatEventSink& rSink);

  void* m_pParser;  // XML_Parser, kept opaque so that users need no expat header
  CExpatEventSink& m_rSink;
};
