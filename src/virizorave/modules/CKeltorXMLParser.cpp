#include "virizorave/modules/CKeltorXMLParser.h"

#include <filesystem>
#include <string>
#include <utility>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CXMLEltParse.h"
#include "ztcommon/CFileProducer.h"
#include "ztcommon/ZTLogSources.h"

CKeltorXMLParser::CKeltorXMLParser(CKeltorPool* pPool, std::shared_ptr<CXMLEltParse> spDocParser)
    : m_pPool(pPool), m_pExpatParser(CExpatDriver::Create(*this)), m_spCurEltParser(std::move(spDocParser)) {
  if (!m_pExpatParser) zt_LogCreationFailed("m_pExpatParser");
}

CKeltorXMLParser::~CKeltorXMLParser() {
  m_pExpatParser.reset();
  // A document abandoned deep inside leaves a long chain of parsers, each holding its parent: let
  // it go one parser at a time, so that its depth cannot exhaust the stack.
  std::shared_ptr<CXMLEltParse> spParser = std::move(m_spCurEltParser);
  while (spParser && spParser.use_count() == 1) {
    std::shared_ptr<CXMLEltParse> spParent = spParser->DetachParent();
    spParser = std::move(spParent);
  }
}

bool CKeltorXMLParser::ParseFile(CKVString* kvStrFilename) {
  if (!ZT_CHECK_NOT_NULL(m_pPool)) return false;
  if (!ZT_CHECK_HANDED_IN(kvStrFilename)) return false;
  const std::filesystem::path pathFile(
      std::string(kvStrFilename->CStr(), static_cast<std::size_t>(kvStrFilename->GetLength())));
  m_kvStrBaseDir = m_pPool->GetString(pathFile.parent_path().string().c_str());
  if (!m_kvStrBaseDir) {
    zt_LogCreationFailed("m_kvStrBaseDir");
    return false;
  }
  CDataProducerFile objProducer;
  if (!objProducer.Open(kvStrFilename->CStr())) {
    zt_LogCallFailed("objProducer.Open(kvStrFilename->CStr())");
    return false;
  }
  if (!ParseDataProducer(&objProducer, kvStrFilename)) {
    zt_LogCallFailed("ParseDataProducer(&objProducer, kvStrFilename)");
    return false;
  }
  return true;
}

bool CKeltorXMLParser::ParseDataProducer(CDataProducer* pDataProducer, CKVString* kvStrResourceName) {
  if (!ZT_CHECK_NOT_NULL(m_pPool)) return false;
  if (!ZT_CHECK_HANDED_IN(pDataProducer)) return false;
  if (!ZT_CHECK_HANDED_IN(kvStrResourceName)) return false;
  if (!StartParsing(kvStrResourceName)) {
    zt_LogCallFailed("StartParsing(kvStrResourceName)");
    return false;
  }
  // No bytes at all is a document without a root element: expat's final piece reports it, so an
  // empty file is never taken for a document that was read.
  if (!pDataProducer->HasMoreData()) return GetParseBuffer(kBufferSize) && ParseLastBuffer(0, true);
  do {
    void* pvBuffer = GetParseBuffer(kBufferSize);
    if (!ZT_CHECK_NOT_NULL(pvBuffer)) return false;
    uint32_t nBytesRead = kBufferSize;
    if (!pDataProducer->ProduceData(pvBuffer, &nBytesRead)) {
      zt_LogCallFailed("pDataProducer->ProduceData(pvBuffer, &nBytesRead)");
      return false;
    }
    if (!ParseLastBuffer(static_cast<int>(nBytesRead), !pDataProducer->HasMoreData())) {
      zt_LogCallFailed("ParseLastBuffer(nBytesRead, !pDataProducer->HasMoreDataToProduce())");
      return false;
    }
  } while (pDataProducer->HasMoreData());
  return true;
}

bool CKeltorXMLParser::StartParsing(CKVString* kvStrResourceName) {
  if (!ZT_CHECK_HANDED_IN(kvStrResourceName)) return false;
  if (!ZT_CHECK(IsValid())) return false;
  if (!ZT_CHECK(!m_bHasParsed)) return false;
  if (!ZT_CHECK(!m_bIsParsing)) return false;
  m_kvStrResourceName = kvStrResourceName;
  m_bIsParsing = true;
  return true;
}

void* CKeltorXMLParser::GetParseBuffer(int nBufferSize) {
  if (!ZT_CHECK(m_bIsParsing)) return nullptr;
  if (!ZT_CHECK_NOT_NULL(m_pExpatParser)) return nullptr;
  if (!ZT_CHECK(nBufferSize > 0)) return nullptr;
  void* pvBuffer = m_pExpatParser->GetBuffer(nBufferSize);
  ZT_CHECK_NOT_NULL(pvBuffer);
  return pvBuffer;
}

bool CKeltorXMLParser::ParseLastBuffer(int nBytesRead, bool bFinal) {
  if (!ZT_CHECK(m_bIsParsing)) return false;
  if (!ZT_CHECK_NOT_NULL(m_pExpatParser)) return false;
  if (!ZT_CHECK(nBytesRead >= 0)) return false;
  if (!m_pExpatParser->ParseBuffer(nBytesRead, bFinal)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s(%d:%d) - %d - %s", CKVString::CStr(m_kvStrResourceName.get()),
           m_pExpatParser->GetCurrentLine(), m_pExpatParser->GetCurrentColumn(), m_pExpatParser->GetErrorCode(),
           m_pExpatParser->GetErrorText());
    return false;
  }
  if (bFinal) {
    m_bIsParsing = false;
    m_bHasParsed = true;
  }
  return true;
}

int CKeltorXMLParser::GetCurLineNumber() const {
  if (!ZT_CHECK_NOT_NULL(m_pExpatParser)) return -1;
  return m_pExpatParser->GetCurrentLine();
}

int CKeltorXMLParser::GetCurColumnNumber() const {
  if (!ZT_CHECK_NOT_NULL(m_pExpatParser)) return -1;
  return m_pExpatParser->GetCurrentColumn();
}

bool CKeltorXMLParser::PushElement(const char* szEltName, const char** arrAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_spCurEltParser)) return false;
  if (!ZT_CHECK_HANDED_IN(szEltName)) return false;
  if (!ZT_CHECK_HANDED_IN(arrAttributes)) return false;
  std::shared_ptr<CXMLEltParse> spChild = m_spCurEltParser->HandleChildElement(szEltName);
  if (!spChild) {
    if (!m_spCurEltParser->GetEltName().empty()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> is not valid inside of <%s>.", szEltName,
             m_spCurEltParser->GetEltName().c_str());
    } else {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "<%s> is not valid at the top level of a document.", szEltName);
    }
    return false;
  }
  spChild->SetXMLParser(this);
  if (!spChild->HandleStart(arrAttributes)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Child element <%s> failed to handle attributes.", szEltName);
    return false;
  }
  m_spCurEltParser = std::move(spChild);
  return true;
}

bool CKeltorXMLParser::PopElement(const char* szEltName) {
  if (!ZT_CHECK_NOT_NULL(m_spCurEltParser)) return false;
  if (!szEltName || m_spCurEltParser->GetEltName() != szEltName) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to pop a <%s> when a <%s> was on top of the parse stack.",
           szEltName ? szEltName : "", m_spCurEltParser->GetEltName().c_str());
    return false;
  }
  if (!m_spCurEltParser->HandleEnd()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to handle end of <%s>", m_spCurEltParser->GetEltName().c_str());
    return false;
  }
  m_spCurEltParser = m_spCurEltParser->GetParent();
  if (!ZT_CHECK_NOT_NULL(m_spCurEltParser)) return false;
  return true;
}

bool CKeltorXMLParser::HandleCharData(const char* arrData, int nLength) {
  if (!arrData || nLength <= 0) return true;
  if (!ZT_CHECK_NOT_NULL(m_spCurEltParser)) return false;
  if (!m_spCurEltParser->HandleCharData(arrData, nLength)) {
    zt_LogCallFailed("m_spCurEltParser->HandleCharData(arrData, length)");
    return false;
  }
  return true;
}

// Expat may still deliver events of the token that was being handled when a step stopped it (the
// end of an empty element, say); after a refusal the element stack hears nothing more.
bool CKeltorXMLParser::OnStartElement(const char* szLocalName, const char** ppAttributes) {
  m_bStopped = m_bStopped || !PushElement(szLocalName, ppAttributes);
  return !m_bStopped;
}
bool CKeltorXMLParser::OnEndElement(const char* szLocalName) {
  m_bStopped = m_bStopped || !PopElement(szLocalName);
  return !m_bStopped;
}
bool CKeltorXMLParser::OnCharData(const char* pData, int nLength) {
  m_bStopped = m_bStopped || !HandleCharData(pData, nLength);
  return !m_bStopped;
}
