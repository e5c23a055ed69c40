#include "ztcommon/CQuillParser.h"

#include <algorithm>
#include <filesystem>

#include "ztcommon/CFileStream.h"
#include "ztcommon/ZTLogSources.h"

CQuillParser::CQuillParser(std::shared_ptr<CXMLElementParser> spDocParser)
    : m_spCurEltParser(std::move(spDocParser)) {
  m_pExpatParser = CExpatDriver::Create(*this);
  if (!m_pExpatParser) zt_LogCreationFailed("m_pExpatParser");
}

CQuillParser::~CQuillParser() {
  // The chain of open elements holds each parent from its child; letting go of it one link at a
  // time keeps a deeply nested document from recursing through every destructor at once.
  std::shared_ptr<CXMLElementParser> spLink = std::move(m_spCurEltParser);
  while (spLink && spLink.use_count() == 1) {
    std::shared_ptr<CXMLElementParser> spParent = std::move(spLink->m_spParent);
    spLink = std::move(spParent);
  }
}

bool CQuillParser::ParseFile(const CZTString& rStrFilename) {
  if (!StartParsing(rStrFilename)) {
    zt_LogCallFailed("StartParsing(rStrFilename)");
    return false;
  }
  m_strBaseDir = CZTString(std::filesystem::path(rStrFilename.ToStd()).parent_path().string());

  CFileStream objStream(rStrFilename);
  if (!objStream.IsOpen()) {
    ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR, "Failed to open file %s", rStrFilename.c_str());
    return false;
  }
  objStream.SeekToEnd();
  const int64_t nFileSize = objStream.GetWritePosition();
  objStream.SetPosition(0);

  int64_t nHandedOn = 0;
  for (;;) {
    void* pvBuffer = GetParseBuffer(kFileBufferSize);
    if (!pvBuffer) {
      zt_LogIsNull("pvBuffer");
      return false;
    }
    const int64_t nRemaining = std::max<int64_t>(0, nFileSize - nHandedOn);
    // The stream reports any short read as a premature end, and a file's last piece is short by
    // nature: ask for what is left, and for a whole buffer only where nothing is (an empty file),
    // which reports the end as it should.
    const int nBytesRead = static_cast<int>(std::min<int64_t>(kFileBufferSize, nRemaining));
    objStream.Read(pvBuffer, nBytesRead > 0 ? static_cast<std::size_t>(nBytesRead) : kFileBufferSize);
    nHandedOn += nBytesRead;
    const bool bFinished = objStream.IsAtEnd();
    if (!ParseLastBuffer(nBytesRead, bFinished)) {
      zt_LogCallFailed("ParseLastBuffer(nBytesRead, bFinished)");
      return false;
    }
    if (bFinished) return true;
  }
}

bool CQuillParser::StartParsing(const CZTString& rStrFilename) {
  if (!ZT_CHECK(IsValid())) return false;
  if (!ZT_CHECK(!m_bHasParsed)) return false;
  if (!ZT_CHECK(!m_bIsParsing)) return false;
  m_strFilename = rStrFilename;
  m_bIsParsing = true;
  return true;
}

void* CQuillParser::GetParseBuffer(int nBufferSize) {
  if (!ZT_CHECK(m_bIsParsing)) return nullptr;
  if (!ZT_CHECK_NOT_NULL(m_pExpatParser)) return nullptr;
  if (!ZT_CHECK(nBufferSize > 0)) return nullptr;
  void* pvBuffer = m_pExpatParser->GetBuffer(nBufferSize);
  if (!ZT_CHECK_NOT_NULL(pvBuffer)) return nullptr;
  return pvBuffer;
}

bool CQuillParser::ParseLastBuffer(int nLen, bool bFinished) {
  if (!ZT_CHECK(m_bIsParsing)) return false;
  if (!ZT_CHECK_NOT_NULL(m_pExpatParser)) return false;
  if (!ZT_CHECK(nLen > 0)) return false;
  if (!m_pExpatParser->ParseBuffer(nLen, bFinished)) {
    ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR, "%s(%d:%d) - %d - %s", m_strFilename.c_str(),
           m_pExpatParser->GetCurrentLine(), m_pExpatParser->GetCurrentColumn(), m_pExpatParser->GetErrorCode(),
           m_pExpatParser->GetErrorText());
    return false;
  }
  if (bFinished) {
    m_bIsParsing = false;
    m_bHasParsed = true;
  }
  return true;
}

int CQuillParser::GetCurLineNumber() const {
  if (!ZT_CHECK_NOT_NULL(m_pExpatParser)) return -1;
  return m_pExpatParser->GetCurrentLine();
}

int CQuillParser::GetCurColumnNumber() const {
  if (!ZT_CHECK_NOT_NULL(m_pExpatParser)) return -1;
  return m_pExpatParser->GetCurrentColumn();
}

bool CQuillParser::IsValid() const { return m_pExpatParser && m_spCurEltParser; }

bool CQuillParser::PushElement(const CZTString& strEltName, const CXMLAttributeMap& mapAttributes) {
  if (!ZT_CHECK_NOT_NULL(m_spCurEltParser)) return false;
  std::shared_ptr<CXMLElementParser> spChild = m_spCurEltParser->HandleChildElement(strEltName);
  if (!spChild) {
    if (!m_spCurEltParser->m_strEltName.empty())
      ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR, "<%s> is not valid inside of <%s>.", strEltName.c_str(),
             m_spCurEltParser->m_strEltName.c_str());
    else
      ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR, "<%s> is not valid at the top level of a document.",
             strEltName.c_str());
    return false;
  }
  spChild->m_pQuillParser = this;
  if (!spChild->HandleStart(mapAttributes)) {
    ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR, "Child element <%s> failed to handle attributes.",
           strEltName.c_str());
    return false;
  }
  m_spCurEltParser = std::move(spChild);
  return true;
}

bool CQuillParser::PopElement(const CZTString& strEltName) {
  if (!ZT_CHECK_NOT_NULL(m_spCurEltParser)) return false;
  if (m_spCurEltParser->m_strEltName != strEltName) {
    ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR, "Tried to pop a <%s> when a <%s> was on top of the parse stack.",
           strEltName.c_str(), m_spCurEltParser->m_strEltName.c_str());
    return false;
  }
  if (!m_spCurEltParser->HandleEnd()) {
    ZT_LOG(g_LogSrc_QuillXMLSystem, ZT_LOG_ERROR, "Failed to handle end of <%s>",
           m_spCurEltParser->m_strEltName.c_str());
    return false;
  }
  // A copy first: the parent pointer lives inside the parser that this assignment may release.
  std::shared_ptr<CXMLElementParser> spParent = m_spCurEltParser->m_spParent;
  m_spCurEltParser = std::move(spParent);
  if (!ZT_CHECK_NOT_NULL(m_spCurEltParser)) return false;
  return true;
}

bool CQuillParser::HandleCharData(const CZTString& rStrCharData) {
  if (!ZT_CHECK_NOT_NULL(m_spCurEltParser)) return false;
  if (!m_spCurEltParser->HandleCharData(rStrCharData)) {
    zt_LogCallFailed("m_spCurEltParser->HandleCharData(rStrCharData)");
    return false;
  }
  return true;
}

bool CQuillParser::OnStartElement(const char* szLocalName, const char** ppAttributes) {
  m_strEventName.assign(szLocalName);
  m_mapAttributes.clear();
  for (const char** pp = ppAttributes; pp[0] && pp[1]; pp += 2) m_mapAttributes[CZTString(pp[0])] = pp[1];
  return PushElement(m_strEventName, m_mapAttributes);
}

bool CQuillParser::OnEndElement(const char* szLocalName) {
  m_strEventName.assign(szLocalName);
  return PopElement(m_strEventName);
}

bool CQuillParser::OnCharData(const char* pData, int nLength) {
  m_strCharData.assign(pData, static_cast<std::size_t>(nLength));
  return HandleCharData(m_strCharData);
}
