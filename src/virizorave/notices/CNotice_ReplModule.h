// The module notices of replication: an end announces each module it loads, with its own module ID
// and its signature, and withdraws each module it unloads. The reader records the announcement in
// the module table of the connection's replicator. Bodies:
//
//   added:    name (uint32 byte count, bytes), int32 module ID, signature (uint32 byte count, bytes)
//   removed:  name (uint32 byte count, bytes)
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/notices/CNotice.h"

class CKVString;

class CNotice_ReplModuleAdded : public CNotice {
 public:
  CNotice_ReplModuleAdded(CKVString* kvStrName, int32_t nModuleID, CKVString* kvStrSignature);
  ~CNotice_ReplModuleAdded() override;

  bool WriteNoticeToStream(CNoticeConnection* pConnection, CSimpleStream* pStream) override;
  static bool ReadNoticeFromStream(CNoticeConnection* pConnection, CSimpleStream* pStream);

 private:
  KeltorPtr<CKVString> m_kvStrName;
  int32_t m_nModuleID;
  KeltorPtr<CKVString> m_kvStrSignature;
};

class CNotice_ReplModuleRemoved : public CNotice {
 public:
  explicit CNotice_ReplModuleRemoved(CKVString* kvStrName);
  ~CNotice_ReplModuleRemoved() override;

  bool WriteNoticeToStream(CNoticeConnection* pConnection, CSimpleStream* pStream) override;
  static bool ReadNoticeFromStream(CNoticeConnection* pConnection, CSimpleStream* pStream);

 private:
  KeltorPtr<CKVString> m_kvStrName;
};
