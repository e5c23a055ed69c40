// CTlsLink: TLS records carried over another link (a TCP socket or a proxy tunnel), and
// CTlsClientContextOpenSSL, the client set-up that connections layer on new links.
//
//   auto upContext = CTlsClientContextOpenSSL::CreateWithSystemTrust();
//   connection.OnConnect(pSocketLink, upContext.get());   // handshake, certificate and host check
//
// The client speaks TLS 1.2 or later, and refuses a peer whose certificate chain does not lead to
// a trusted authority or does not name the host the transport was opened to. Tests hand in their
// own authority instead of the system's trust store.
//
// Like every link, a TLS link never blocks: a call that cannot go on records whether TLS waits
// for the socket to turn readable or writable (a write may need to read first, and a read to write).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "virizorave/net/CNetLink.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct x509_st X509;

class CTlsLink final : public CNetLink {
 public:
  // Takes over pSSL (already set to its client or server role) and runs its records over pTransport.
  CTlsLink(SSL* pSSL, NetLinkPtr pTransport);
  ~CTlsLink() override;
  CTlsLink(const CTlsLink&) = delete;
  CTlsLink& operator=(const CTlsLink&) = delete;

  int Read(void* pvData, int nBytes) override;
  int Write(const void* pvData, int nBytes) override;
  bool ShouldRetry() const override { return m_bShouldRetry; }
  bool RetryWantsWrite() const override { return m_bRetryWantsWrite; }
  int DoHandshake() override;
  bool HasPendingInput() const override;

  int GetFd() const override { return m_pTransport->GetFd(); }
  std::string GetConnectedHost() const override { return m_pTransport->GetConnectedHost(); }
  void Shutdown() override { m_pTransport->Shutdown(); }

  SSL* GetSSL() const { return m_pSSL; }

 private:
  // Maps one SSL call's result onto the retry state; the result itself, or 0 or less.
  int Finish(int nResult);

  SSL* m_pSSL;
  NetLinkPtr m_pTransport;
  bool m_bShouldRetry = false;
  bool m_bRetryWantsWrite = false;
};

class CTlsClientContextOpenSSL final : public CTlsClientContext {
 public:
  // Trusting the system's certificate authorities.
  static std::unique_ptr<CTlsClientContextOpenSSL> CreateWithSystemTrust();
  // Trusting exactly the given authorities (each certificate is copied into the store).
  static std::unique_ptr<CTlsClientContextOpenSSL> CreateWithTrustedCertificates(std::span<X509* const> certificates);
  ~CTlsClientContextOpenSSL() override;
  CTlsClientContextOpenSSL(const CTlsClientContextOpenSSL&) = delete;
  CTlsClientContextOpenSSL& operator=(const CTlsClientContextOpenSSL&) = delete;

  // Null when the transport names no host to check the certificate against.
  NetLinkPtr CreateClientLink(NetLinkPtr pTransport) const override;

 private:
  explicit CTlsClientContextOpenSSL(SSL_CTX* pContext) : m_pContext(pContext) {}
  static SSL_CTX* NewContext();

  SSL_CTX* m_pContext;
};
