#include "ztcommon/CExpatDriver.h"

#include <expat.h>

#include <cstring>

namespace {

XML_Parser Parser(void* p) { return static_cast<XML_Parser>(p); }

}  // namespace

struct CExpatDriver::Handlers {
  static void StopUnlessHandled(CExpatDriver& rDriver, bool bHandled) {
    // Not resumable: nothing more of the document may reach the sink.
    if (!bHandled) XML_StopParser(Parser(rDriver.m_pParser), XML_FALSE);
  }

  static void XMLCALL Start(void* pvUser, const XML_Char* szName, const XML_Char** ppAttributes) {
    auto& rDriver = *static_cast<CExpatDriver*>(pvUser);
    StopUnlessHandled(rDriver, rDriver.m_rSink.OnStartElement(LocalName(szName), ppAttributes));
  }

  static void XMLCALL End(void* pvUser, const XML_Char* szName) {
    auto& rDriver = *static_cast<CExpatDriver*>(pvUser);
    StopUnlessHandled(rDriver, rDriver.m_rSink.OnEndElement(LocalName(szName)));
  }

  static void XMLCALL CharData(void* pvUser, const XML_Char* pData, int nLength) {
    auto& rDriver = *static_cast<CExpatDriver*>(pvUser);
    StopUnlessHandled(rDriver, rDriver.m_rSink.OnCharData(pData, nLength));
  }
};

std::unique_ptr<CExpatDriver> CExpatDriver::Create(CExpatEventSink& rSink) {
  XML_Parser pParser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
  if (!pParser) return nullptr;
  std::unique_ptr<CExpatDriver> pDriver(new CExpatDriver(pParser, rSink));
  XML_SetUserData(pParser, pDriver.get());
  XML_SetElementHandler(pParser, &Handlers::Start, &Handlers::End);
  XML_SetCharacterDataHandler(pParser, &Handlers::CharData);
  return pDriver;
}

CExpatDriver::CExpatDriver(void* pParser, CExpatEventSink& rSink) : m_pParser(pParser), m_rSink(rSink) {}

CExpatDriver::~CExpatDriver() { XML_ParserFree(Parser(m_pParser)); }

void* CExpatDriver::GetBuffer(int nSize) { return XML_GetBuffer(Parser(m_pParser), nSize); }

bool CExpatDriver::ParseBuffer(int nLength, bool bFinal) {
  return XML_ParseBuffer(Parser(m_pParser), nLength, bFinal ? XML_TRUE : XML_FALSE) == XML_STATUS_OK;
}

int CExpatDriver::GetCurrentLine() const { return static_cast<int>(XML_GetCurrentLineNumber(Parser(m_pParser))); }

int CExpatDriver::GetCurrentColumn() const {
  return static_cast<int>(XML_GetCurrentColumnNumber(Parser(m_pParser)));
}

int CExpatDriver::GetErrorCode() const { return static_cast<int>(XML_GetErrorCode(Parser(m_pParser))); }

const char* CExpatDriver::GetErrorText() const {
  const XML_LChar* szText = XML_ErrorString(XML_GetErrorCode(Parser(m_pParser)));
  return szText ? szText : "";
}

const char* CExpatDriver::LocalName(const char* szName) {
  const char* pSeparator = std::strchr(szName, kNamespaceSeparator);
  return pSeparator ? pSeparator + 1 : szName;
}
