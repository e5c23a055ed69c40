#include "virizorave/net/CTlsLink.h"

#include <arpa/inet.h>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// A BIO that moves TLS records through a CNetLink, so that TLS reaches the socket only through the
// link (whose sends never raise SIGPIPE) and a tunnel works like a socket. The BIO's data is the
// CNetLink, owned by the CTlsLink.
CNetLink* LinkOf(BIO* pBIO) { return static_cast<CNetLink*>(BIO_get_data(pBIO)); }

int LinkBioWrite(BIO* pBIO, const char* pData, int nBytes) {
  BIO_clear_retry_flags(pBIO);
  CNetLink* pLink = LinkOf(pBIO);
  const int nResult = pLink->Write(pData, nBytes);
  if (nResult <= 0 && pLink->ShouldRetry()) {
    if (pLink->RetryWantsWrite())
      BIO_set_retry_write(pBIO);
    else
      BIO_set_retry_read(pBIO);
  }
  return nResult;
}

int LinkBioRead(BIO* pBIO, char* pData, int nBytes) {
  BIO_clear_retry_flags(pBIO);
  CNetLink* pLink = LinkOf(pBIO);
  const int nResult = pLink->Read(pData, nBytes);
  if (nResult <= 0 && pLink->ShouldRetry()) {
    if (pLink->RetryWantsWrite())
      BIO_set_retry_write(pBIO);
    else
      BIO_set_retry_read(pBIO);
  }
  return nResult;
}

long LinkBioCtrl(BIO* /*pBIO*/, int nCmd, long /*nArg*/, void* /*pvArg*/) {
  // TLS flushes after each flight; the link writes straight to its socket, so there is nothing to do.
  return nCmd == BIO_CTRL_FLUSH ? 1 : 0;
}

int LinkBioCreate(BIO* pBIO) {
  BIO_set_init(pBIO, 1);
  return 1;
}

BIO_METHOD* LinkBioMethod() {
  static BIO_METHOD* const s_pMethod = [] {
    BIO_METHOD* pMethod = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "zt net link");
    if (pMethod) {
      BIO_meth_set_write(pMethod, LinkBioWrite);
      BIO_meth_set_read(pMethod, LinkBioRead);
      BIO_meth_set_ctrl(pMethod, LinkBioCtrl);
      BIO_meth_set_create(pMethod, LinkBioCreate);
    }
    return pMethod;
  }();
  return s_pMethod;
}

}  // namespace

// --- CTlsLink ------------------------------------------------------------------------------------

CTlsLink::CTlsLink(SSL* pSSL, NetLinkPtr pTransport) : m_pSSL(pSSL), m_pTransport(std::move(pTransport)) {
  BIO* pBIO = LinkBioMethod() ? BIO_new(LinkBioMethod()) : nullptr;
  // A write retried after a wait may come from another buffer holding the same bytes.
  SSL_set_mode(m_pSSL, SSL_MODE_AUTO_RETRY | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (pBIO) {
    BIO_set_data(pBIO, m_pTransport.get());
    SSL_set_bio(m_pSSL, pBIO, pBIO);  // the SSL object owns the BIO from here on
  }
}

CTlsLink::~CTlsLink() { SSL_free(m_pSSL); }

int CTlsLink::Finish(int nResult) {
  m_bShouldRetry = false;
  m_bRetryWantsWrite = false;
  if (nResult > 0) return nResult;
  switch (SSL_get_error(m_pSSL, nResult)) {
    case SSL_ERROR_WANT_READ:
      m_bShouldRetry = true;
      break;
    case SSL_ERROR_WANT_WRITE:
      m_bShouldRetry = true;
      m_bRetryWantsWrite = true;
      break;
    default:
      break;
  }
  return nResult;
}

int CTlsLink::Read(void* pvData, int nBytes) {
  if (nBytes <= 0) return 0;
  ERR_clear_error();
  return Finish(SSL_read(m_pSSL, pvData, nBytes));
}

int CTlsLink::Write(const void* pvData, int nBytes) {
  if (nBytes <= 0) return 0;
  ERR_clear_error();
  return Finish(SSL_write(m_pSSL, pvData, nBytes));
}

int CTlsLink::DoHandshake() {
  ERR_clear_error();
  const int nResult = Finish(SSL_do_handshake(m_pSSL));
  if (nResult <= 0 && !m_bShouldRetry) {
    const long nVerify = SSL_get_verify_result(m_pSSL);
    if (nVerify != X509_V_OK)
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "TLS certificate refused: %s", X509_verify_cert_error_string(nVerify));
  }
  return nResult;
}

bool CTlsLink::HasPendingInput() const { return SSL_pending(m_pSSL) > 0; }

// --- CTlsClientContextOpenSSL ------------------------------------------------------------------

SSL_CTX* CTlsClientContextOpenSSL::NewContext() {
  SSL_CTX* pContext = SSL_CTX_new(TLS_client_method());
  if (!pContext) return nullptr;
  if (SSL_CTX_set_min_proto_version(pContext, TLS1_2_VERSION) != 1) {
    SSL_CTX_free(pContext);
    return nullptr;
  }
  SSL_CTX_set_verify(pContext, SSL_VERIFY_PEER, nullptr);
  return pContext;
}

std::unique_ptr<CTlsClientContextOpenSSL> CTlsClientContextOpenSSL::CreateWithSystemTrust() {
  SSL_CTX* pContext = NewContext();
  if (!pContext) return nullptr;
  if (SSL_CTX_set_default_verify_paths(pContext) != 1) {
    SSL_CTX_free(pContext);
    return nullptr;
  }
  return std::unique_ptr<CTlsClientContextOpenSSL>(new CTlsClientContextOpenSSL(pContext));
}

std::unique_ptr<CTlsClientContextOpenSSL> CTlsClientContextOpenSSL::CreateWithTrustedCertificates(
    std::span<X509* const> certificates) {
  SSL_CTX* pContext = NewContext();
  if (!pContext) return nullptr;
  X509_STORE* pStore = SSL_CTX_get_cert_store(pContext);
  for (X509* pCertificate : certificates) {
    if (!pCertificate || X509_STORE_add_cert(pStore, pCertificate) != 1) {
      SSL_CTX_free(pContext);
      return nullptr;
    }
  }
  return std::unique_ptr<CTlsClientContextOpenSSL>(new CTlsClientContextOpenSSL(pContext));
}

CTlsClientContextOpenSSL::~CTlsClientContextOpenSSL() { SSL_CTX_free(m_pContext); }

NetLinkPtr CTlsClientContextOpenSSL::CreateClientLink(NetLinkPtr pTransport) const {
  if (!ZT_CHECK_HANDED_IN(pTransport)) return nullptr;
  const std::string strHost = pTransport->GetConnectedHost();
  // Without a host name any trusted certificate would pass, including one for another host.
  if (!ZT_CHECK_AS(!strHost.empty(), "!strHost.empty()")) return nullptr;
  SSL* pSSL = SSL_new(m_pContext);
  if (!pSSL) return nullptr;
  in_addr ipv4{};
  in6_addr ipv6{};
  const bool bIsAddress =
      inet_pton(AF_INET, strHost.c_str(), &ipv4) == 1 || inet_pton(AF_INET6, strHost.c_str(), &ipv6) == 1;
  X509_VERIFY_PARAM* pParam = SSL_get0_param(pSSL);
  // An address is matched against the certificate's IP entries and is never sent as a server name.
  const bool bNamed = bIsAddress ? X509_VERIFY_PARAM_set1_ip_asc(pParam, strHost.c_str()) == 1
                                 : SSL_set1_host(pSSL, strHost.c_str()) == 1 &&
                                       SSL_set_tlsext_host_name(pSSL, strHost.c_str()) == 1;
  if (!bNamed) {
    SSL_free(pSSL);
    return nullptr;
  }
  SSL_set_connect_state(pSSL);
  auto pLink = std::make_shared<CTlsLink>(pSSL, std::move(pTransport));
  if (!SSL_get_rbio(pSSL)) return nullptr;
  return pLink;
}
