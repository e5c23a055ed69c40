// CKeltorXMLParser: reads one engine XML document through expat and hands its elements to a chain
// of element parsers (CXMLEltParse), one per open element, starting at the document parser given
// at construction. Any refusal stops the document; the caller sees false.
//
//   auto spRoot = CXMLEltParse_DocModule::Create(spModuleDesc);
//   CKeltorXMLParser objParser(pPool, spRoot);
//   if (!objParser.ParseFile(pPool->GetString(strPath.c_str()).get())) ...
//
// Or fed by the caller: StartParsing, then GetParseBuffer / ParseLastBuffer until the final piece.
#pragma once

#include <memory>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/CExpatDriver.h"

class CDataProducer;
class CKeltorPool;
class CXMLEltParse;

class CKeltorXMLParser : private CExpatEventSink {
 public:
  static constexpr int kBufferSize = 1024;

  CKeltorXMLParser(CKeltorPool* pPool, std::shared_ptr<CXMLEltParse> spDocParser);
  virtual ~CKeltorXMLParser();
  CKeltorXMLParser(const CKeltorXMLParser&) = delete;
  CKeltorXMLParser& operator=(const CKeltorXMLParser&) = delete;

  bool ParseFile(CKVString* kvStrFilename);
  // An empty producer is an empty document, which is not well-formed and fails.
  bool ParseDataProducer(CDataProducer* pDataProducer, CKVString* kvStrResourceName);

  bool StartParsing(CKVString* kvStrResourceName);
  void* GetParseBuffer(int nBufferSize);
  bool ParseLastBuffer(int nBytesRead, bool bFinal);

  int GetCurLineNumber() const;    // from 1
  int GetCurColumnNumber() const;  // from 0
  bool IsValid() const { return m_pExpatParser && m_spCurEltParser; }

  // The element stack, driven by expat's events.
  bool PushElement(const char* szEltName, const char** arrAttributes);
  bool PopElement(const char* szEltName);
  bool HandleCharData(const char* arrData, int nLength);

  CKeltorPool* GetPool() const { return m_pPool; }
  CKVString* GetResourceName() const { return m_kvStrResourceName.get(); }
  CKVString* GetBaseDir() const { return m_kvStrBaseDir.get(); }

 private:
  bool OnStartElement(const char* szLocalName, const char** ppAttributes) override;
  bool OnEndElement(const char* szLocalName) override;
  bool OnCharData(const char* pData, int nLength) override;

  CKeltorPool* m_pPool;
  std::unique_ptr<CExpatDriver> m_pExpatParser;
  bool m_bIsParsing = false;
  bool m_bHasParsed = false;
  bool m_bStopped = false;  // a step refused: the rest of the document is not handed on
  KeltorPtr<CKVString> m_kvStrBaseDir;
  KeltorPtr<CKVString> m_kvStrResourceName;
  std::shared_ptr<CXMLEltParse> m_spCurEltParser;
};
