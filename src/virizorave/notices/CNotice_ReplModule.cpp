#include "virizorave/notices/CNotice_ReplModule.h"

#include "virizorave/io/CReplicator.h"
#include "virizorave/io/CSimpleStream.h"
#include "virizorave/notices/CNoticeConnection.h"
#include "virizorave/notices/NoticeTypes.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"

namespace {
CNoticeTypeRegistration s_regModuleAdded(keltor::NOTICE_REPL_MODULE_ADDED, "ReplModuleAdded",
                                         &CNotice_ReplModuleAdded::ReadNoticeFromStream);
CNoticeTypeRegistration s_regModuleRemoved(keltor::NOTICE_REPL_MODULE_REMOVED, "ReplModuleRemoved",
                                           &CNotice_ReplModuleRemoved::ReadNoticeFromStream);

// The replicator of the connection a module notice arrived on; null after a message.
CReplicator* ReplicatorOf(CNoticeConnection* pConnection, CSimpleStream* pStream,
                          const zt::LogSite& site = zt::LogSite()) {
  if (!zt_Checked(pConnection != nullptr, &zt_LogHandedInNull, "pConnection", site)) return nullptr;
  if (!zt_Checked(pStream != nullptr, &zt_LogHandedInNull, "pStream", site)) return nullptr;
  CReplicator* pReplicator = pConnection->GetReplicator();
  if (!zt_Checked(pReplicator != nullptr, &zt_LogIsNull, "pReplicator", site)) return nullptr;
  return pReplicator;
}
}  // namespace

CNotice_ReplModuleAdded::CNotice_ReplModuleAdded(CKVString* kvStrName, int32_t nModuleID, CKVString* kvStrSignature)
    : CNotice(keltor::NOTICE_REPL_MODULE_ADDED),
      m_kvStrName(kvStrName),
      m_nModuleID(nModuleID),
      m_kvStrSignature(kvStrSignature) {}

CNotice_ReplModuleAdded::~CNotice_ReplModuleAdded() = default;

bool CNotice_ReplModuleAdded::WriteNoticeToStream(CNoticeConnection*, CSimpleStream* pStream) {
  if (!ZT_CHECK_HANDED_IN(pStream)) return false;
  if (!ZT_CHECK_NOT_NULL(m_kvStrName)) return false;
  if (!ZT_CHECK_NOT_NULL(m_kvStrSignature)) return false;
  if (!pStream->WriteString(m_kvStrName.get())) {
    zt_LogCallFailed("pStream->WriteString(m_kvStrName.get())");
    return false;
  }
  if (!pStream->WriteValue<int32_t>(m_nModuleID)) {
    zt_LogCallFailed("pStream->WriteValue<int>(m_nModuleID)");
    return false;
  }
  if (!pStream->WriteString(m_kvStrSignature.get())) {
    zt_LogCallFailed("pStream->WriteString(m_kvStrSignature.get())");
    return false;
  }
  return true;
}

bool CNotice_ReplModuleAdded::ReadNoticeFromStream(CNoticeConnection* pConnection, CSimpleStream* pStream) {
  CReplicator* pReplicator = ReplicatorOf(pConnection, pStream);
  if (!pReplicator) return false;
  // Interned in this pool as they are read, so the peer's name meets the local module's state.
  KeltorPtr<CKVString> kvStrName = pStream->ReadString(pReplicator->GetPool());
  if (!ZT_CHECK_NOT_NULL(kvStrName)) return false;
  int32_t nModuleID = -1;
  if (!pStream->ReadValue<int32_t>(nModuleID)) {
    zt_LogCallFailed("pStream->ReadValue<int>(nModuleID)");
    return false;
  }
  KeltorPtr<CKVString> kvStrSignature = pStream->ReadString(pReplicator->GetPool());
  if (!ZT_CHECK_NOT_NULL(kvStrSignature)) return false;
  if (!pReplicator->Modules().AddRemoteModule(kvStrName.get(), nModuleID, kvStrSignature.get())) {
    zt_LogCallFailed("pReplicator->Modules().AddRemoteModule(kvStrName.get(), nModuleID, kvStrSignature.get())");
    return false;
  }
  return true;
}

CNotice_ReplModuleRemoved::CNotice_ReplModuleRemoved(CKVString* kvStrName)
    : CNotice(keltor::NOTICE_REPL_MODULE_REMOVED), m_kvStrName(kvStrName) {}

CNotice_ReplModuleRemoved::~CNotice_ReplModuleRemoved() = default;

bool CNotice_ReplModuleRemoved::WriteNoticeToStream(CNoticeConnection*, CSimpleStream* pStream) {
  if (!ZT_CHECK_HANDED_IN(pStream)) return false;
  if (!ZT_CHECK_NOT_NULL(m_kvStrName)) return false;
  if (!pStream->WriteString(m_kvStrName.get())) {
    zt_LogCallFailed("pStream->WriteString(m_kvStrName.get())");
    return false;
  }
  return true;
}

bool CNotice_ReplModuleRemoved::ReadNoticeFromStream(CNoticeConnection* pConnection, CSimpleStream* pStream) {
  CReplicator* pReplicator = ReplicatorOf(pConnection, pStream);
  if (!pReplicator) return false;
  KeltorPtr<CKVString> kvStrName = pStream->ReadString(pReplicator->GetPool());
  if (!ZT_CHECK_NOT_NULL(kvStrName)) return false;
  if (!pReplicator->Modules().RemoveRemoteModule(kvStrName.get())) {
    zt_LogCallFailed("pReplicator->Modules().RemoveRemoteModule(kvStrName.get())");
    return false;
  }
  return true;
}
