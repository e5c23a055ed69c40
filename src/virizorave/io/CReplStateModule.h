// CReplStateModule: what one replicator knows of one module name: the module's ID and signature in
// this pool and in the peer's. Both ends number their modules on their own, so a module ID read
// from the peer means something here only through this record, and only while both sides have the
// module with the same signature:
//
//   pState->SetLocalInfo(2, kvStrSignature);    // loaded here as module 2
//   pState->SetRemoteInfo(5, kvStrSignature);   // the peer calls it 5
//   if (pState->DoSignaturesMatch()) ...         // the peer's 5 is this pool's 2
//
// Names and signatures are interned strings of the replicator's pool, so equal texts are the same
// value and signatures compare by identity.
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"

class CKVString;

class CReplStateModule {
 public:
  // Null, after a message, when it cannot be made.
  static CReplStateModule* Create(CKVString* kvStrModuleName);
  ~CReplStateModule();
  CReplStateModule(const CReplStateModule&) = delete;
  CReplStateModule& operator=(const CReplStateModule&) = delete;

  // A side already set is refused until it is cleared.
  bool SetLocalInfo(int32_t nModuleID, CKVString* kvStrSignature);
  bool SetRemoteInfo(int32_t nModuleID, CKVString* kvStrSignature);
  bool ClearLocalInfo();
  bool ClearRemoteInfo();
  bool DoSignaturesMatch() const;

  int32_t GetLocalModuleID() const { return m_nLocalModuleID; }
  int32_t GetRemoteModuleID() const { return m_nRemoteModuleID; }
  CKVString* GetModuleNameValue() const { return m_kvStrModuleName.get(); }
  // The texts, null where the value is missing.
  const char* GetModuleName() const;
  const char* GetLocalSignature() const;
  const char* GetRemoteSignature() const;

 private:
  explicit CReplStateModule(CKVString* kvStrModuleName);

  KeltorPtr<CKVString> m_kvStrModuleName;
  int32_t m_nLocalModuleID = -1;
  int32_t m_nRemoteModuleID = -1;
  KeltorPtr<CKVString> m_kvStrLocalSignature;
  KeltorPtr<CKVString> m_kvStrRemoteSignature;
};
