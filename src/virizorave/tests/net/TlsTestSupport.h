// Test support for TLS links: a certificate authority made in the test with OpenSSL's API, server
// certificates it (or another authority) issues for chosen host entries, server-side TLS contexts,
// and a TLS link pair over 127.0.0.1 with its handshake run on one thread. Nothing is read from
// files and the system's trust store is never used.
//
//   TlsTestAuthority ca("Test CA");
//   TlsTestIdentity server = ca.Issue("IP:127.0.0.1");
//   auto upClient = CTlsClientContextOpenSSL::CreateWithTrustedCertificates(ca.Trusted());
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "virizorave/net/CNetworkConnection.h"
#include "virizorave/net/CTlsLink.h"
#include "virizorave/tests/net/DatagramTestSupport.h"

namespace zt::test {

struct TlsTestFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(X509* p) const { X509_free(p); }
  void operator()(SSL_CTX* p) const { SSL_CTX_free(p); }
};
using TlsKeyPtr = std::unique_ptr<EVP_PKEY, TlsTestFree>;
using TlsCertPtr = std::unique_ptr<X509, TlsTestFree>;
using TlsServerContextPtr = std::unique_ptr<SSL_CTX, TlsTestFree>;

// A key and the certificate that names it.
struct TlsTestIdentity {
  TlsKeyPtr upKey;
  TlsCertPtr upCert;
};

inline bool TlsTestAddExtension(X509* pCert, X509* pIssuer, int nNid, const std::string& strValue) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, pIssuer, pCert, nullptr, nullptr, 0);
  X509_EXTENSION* pExt = X509V3_EXT_conf_nid(nullptr, &ctx, nNid, strValue.c_str());
  if (!pExt) return false;
  const bool bAdded = X509_add_ext(pCert, pExt, -1) == 1;
  X509_EXTENSION_free(pExt);
  return bAdded;
}

// A certificate for upKey named strCommonName, signed by the issuer (itself when pIssuer is null).
inline TlsCertPtr TlsTestMakeCert(EVP_PKEY* pKey, const std::string& strCommonName, X509* pIssuer,
                                  EVP_PKEY* pIssuerKey, const std::string& strSubjectAltName, long nSerial) {
  TlsCertPtr upCert(X509_new());
  X509* pCert = upCert.get();
  X509_set_version(pCert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(pCert), nSerial);
  X509_gmtime_adj(X509_getm_notBefore(pCert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(pCert), 24 * 3600);
  X509_set_pubkey(pCert, pKey);
  X509_NAME* pName = X509_get_subject_name(pCert);
  X509_NAME_add_entry_by_txt(pName, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(strCommonName.c_str()),
                             -1, -1, 0);
  X509* pSigner = pIssuer ? pIssuer : pCert;
  X509_set_issuer_name(pCert, X509_get_subject_name(pSigner));
  bool bOk = true;
  if (strSubjectAltName.empty()) {
    bOk = TlsTestAddExtension(pCert, pSigner, NID_basic_constraints, "critical,CA:TRUE") &&
          TlsTestAddExtension(pCert, pSigner, NID_key_usage, "critical,keyCertSign,cRLSign") &&
          TlsTestAddExtension(pCert, pSigner, NID_subject_key_identifier, "hash");
  } else {
    bOk = TlsTestAddExtension(pCert, pSigner, NID_basic_constraints, "critical,CA:FALSE") &&
          TlsTestAddExtension(pCert, pSigner, NID_ext_key_usage, "serverAuth") &&
          TlsTestAddExtension(pCert, pSigner, NID_authority_key_identifier, "keyid:always") &&
          TlsTestAddExtension(pCert, pSigner, NID_subject_alt_name, strSubjectAltName);
  }
  EXPECT_TRUE(bOk);
  EXPECT_GT(X509_sign(pCert, pIssuerKey, EVP_sha256()), 0);
  return upCert;
}

class TlsTestAuthority {
 public:
  explicit TlsTestAuthority(const std::string& strName) : m_upKey(EVP_EC_gen("P-256")) {
    m_upCert = TlsTestMakeCert(m_upKey.get(), strName, nullptr, m_upKey.get(), std::string(), 1);
    m_pCertView = m_upCert.get();
  }

  // A server identity whose certificate names exactly strSubjectAltName ("IP:127.0.0.1", "DNS:x").
  TlsTestIdentity Issue(const std::string& strSubjectAltName) {
    TlsTestIdentity identity;
    identity.upKey.reset(EVP_EC_gen("P-256"));
    identity.upCert = TlsTestMakeCert(identity.upKey.get(), "server", m_upCert.get(), m_upKey.get(),
                                      strSubjectAltName, ++m_nSerial);
    return identity;
  }

  X509* Cert() const { return m_upCert.get(); }
  std::span<X509* const> Trusted() const { return {&m_pCertView, 1}; }

 private:
  TlsKeyPtr m_upKey;
  TlsCertPtr m_upCert;
  X509* m_pCertView = nullptr;  // what Trusted() points into
  long m_nSerial = 1;
};

// A server context presenting the identity.
inline TlsServerContextPtr MakeTlsTestServerContext(const TlsTestIdentity& rIdentity) {
  TlsServerContextPtr upContext(SSL_CTX_new(TLS_server_method()));
  EXPECT_EQ(SSL_CTX_use_certificate(upContext.get(), rIdentity.upCert.get()), 1);
  EXPECT_EQ(SSL_CTX_use_PrivateKey(upContext.get(), rIdentity.upKey.get()), 1);
  return upContext;
}

// A server-side TLS link over an accepted socket (handshake not yet run).
inline std::shared_ptr<CTlsLink> MakeTlsTestServerLink(SSL_CTX* pContext, zt::platform::TcpSocket socket) {
  SSL* pSSL = SSL_new(pContext);
  SSL_set_accept_state(pSSL);
  return std::make_shared<CTlsLink>(pSSL, std::make_shared<CSocketLink>(std::move(socket)));
}

// Runs a server link's handshake to its end (within the handshake time limit); false on failure.
inline bool RunTlsTestServerHandshake(CNetLink& rLink) {
  for (;;) {
    if (rLink.DoHandshake() > 0) return true;
    if (!CNetworkConnection::IsReadyToRetry(&rLink, false, CNetworkConnection::SSL_HANDSHAKE_TIMEOUT)) return false;
  }
}

}  // namespace zt::test
