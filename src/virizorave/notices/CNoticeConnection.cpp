#include "virizorave/notices/CNoticeConnection.h"

#include <algorithm>

#include "virizorave/io/CReplicator.h"
#include "virizorave/notices/CNotice.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

void CNoticeConnectionData::Destroy() {
  this->~CNoticeConnectionData();
  keltor::ReplicationFree(this);
}

CNoticeConnection::~CNoticeConnection() {
  // The transport part of this object is gone by now, so the replicator's farewell notices have
  // nowhere to go: a transport that wants them sent cleans up in its own destructor.
  if (m_pReplicator) m_pReplicator->ForgetConnection();
  CleanupConnection();
  m_kvConnectionObject = nullptr;
  m_spPool = nullptr;
}

bool CNoticeConnection::InitConnection(CKeltorPool* pPool, bool bServer) {
  if (!ZT_CHECK_HANDED_IN(pPool)) return false;
  if (!ZT_CHECK_AS(!m_spPool, "!m_spPool")) return false;
  if (!ZT_CHECK_AS(!m_pReplicator, "!m_pReplicator")) return false;
  m_pReplicator = CReplicator::Create(pPool, this, bServer);
  if (!m_pReplicator) {
    zt_LogCreationFailed("m_pReplicator");
    return false;
  }
  m_spPool = pPool;
  return true;
}

bool CNoticeConnection::CleanupConnection() {
  for (CNoticeConnectionData* pData : m_vecConnectionData) {
    if (!ZT_CHECK_NOT_NULL(pData)) continue;
    pData->Destroy();
  }
  m_vecConnectionData.clear();
  delete m_pReplicator;
  m_pReplicator = nullptr;
  m_spPool = nullptr;
  return true;
}

bool CNoticeConnection::SetConnectionObject(CKeltorValue* kvObject) {
  if (!ZT_CHECK_HANDED_IN(kvObject)) return false;
  if (!ZT_CHECK_AS(!m_kvConnectionObject, "!m_kvConnectionObject")) return false;
  m_kvConnectionObject = KeltorPtr<CKeltorValue>(kvObject);
  return true;
}

bool CNoticeConnection::ClearConnectionObject() {
  m_kvConnectionObject = nullptr;
  return true;
}

bool CNoticeConnection::AddConnectionData(CNoticeConnectionData* pData) {
  if (!ZT_CHECK_HANDED_IN(pData)) return false;
  for (CNoticeConnectionData* pEntry : m_vecConnectionData) {
    if (!ZT_CHECK_NOT_NULL(pEntry)) continue;
    if (!ZT_CHECK(pEntry->GetType() != pData->GetType())) return false;
  }
  m_vecConnectionData.push_back(pData);
  return true;
}

bool CNoticeConnection::RemoveConnectionData(const CNoticeConnectionDataType* pType) {
  if (!ZT_CHECK_HANDED_IN(pType)) return false;
  for (auto it = m_vecConnectionData.begin(); it != m_vecConnectionData.end(); ++it) {
    if (!ZT_CHECK_NOT_NULL(*it)) continue;
    if ((*it)->GetType() != pType) continue;
    CNoticeConnectionData* pData = *it;
    m_vecConnectionData.erase(it);
    pData->Destroy();
    break;
  }
  return true;
}

CNoticeConnectionData* CNoticeConnection::GetConnectionData(const CNoticeConnectionDataType* pType) const {
  if (!ZT_CHECK_HANDED_IN(pType)) return nullptr;
  for (CNoticeConnectionData* pEntry : m_vecConnectionData) {
    if (!ZT_CHECK_NOT_NULL(pEntry)) continue;
    if (pEntry->GetType() == pType) return pEntry;
  }
  return nullptr;
}

bool CNoticeConnection::ReadAllNotices(int& rnCount) {
  rnCount = 0;
  CDoubleBufferedStream& rStream = GetIncomingStream();
  // What was written before the call began lies in the read buffer and the write buffer, so one
  // swap brings it all in; a second swap would bring in what came since. Stopping there keeps a
  // peer that never stops writing from holding this thread for ever. The stream only ever holds
  // whole datagrams, so every pass consumes one.
  const uint64_t nSwapsAtStart = rStream.GetSwapCount();
  while (rStream.GetReadableByteCount() > 0 && rStream.GetSwapCount() - nSwapsAtStart <= 1) {
    if (ReadNotice())
      ++rnCount;
    else
      zt_LogCallFailed("ReadNotice()");
  }
  return true;
}

bool CNoticeConnection::ReadNotice() {
  CDoubleBufferedStream& rStream = GetIncomingStream();
  CDoubleBufferedStream::DatagramHeader objHeader;
  if (!rStream.StartReadingDatagram(objHeader)) {
    zt_LogCallFailed("GetIncomingStream().StartReadingDatagram(objHeader)");
    return false;
  }
  if (!CNotice::FindNoticeType(objHeader.m_uiType)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "0x%08X is an invalid notice type.  This connection cannot be maintained, cleaning it up.",
           objHeader.m_uiType);
    if (!CleanupConnection()) zt_LogCallFailed("CleanupConnection()");
    if (!rStream.FinishReadingDatagram()) zt_LogCallFailed("GetIncomingStream().FinishReadingDatagram()");
    return false;
  }
  CSimpleStream_ReadDoubleBuffered objStream(&rStream);
  const bool bRead = CNotice::ReadNoticeFromStream(objHeader.m_uiType, this, &objStream);
  if (!bRead) zt_LogCallFailed("CNotice::ReadNoticeFromStream(objHeader.m_uiType, this, &objStream)");
  const bool bFinished = rStream.FinishReadingDatagram();
  if (!bFinished) zt_LogCallFailed("GetIncomingStream().FinishReadingDatagram()");
  return bRead && bFinished;
}

bool CNoticeConnection::WriteNoticeToStream(CNotice& rNotice, CDoubleBufferedStream& rStream) {
  NoticeWriteUserData objUserData{&rNotice, this};
  if (!rStream.WriteDatagram(rNotice.GetType(), &CallbackWriteNoticeToBuffer, &objUserData)) {
    zt_LogCallFailed("rStream.WriteDatagram(rNotice.GetType(), CallbackWriteNoticeToBuffer, &objUserData)");
    return false;
  }
  return true;
}

bool CSimpleStream_ReadDoubleBuffered::WriteData(const void*, std::size_t) {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Writing data is not implemented by this stream.");
  return false;
}

bool CSimpleStream_ReadDoubleBuffered::ReadData(void* pvData, std::size_t length) {
  if (!ZT_CHECK_NOT_NULL(m_pDoubleBufferedStream)) return false;
  if (!m_pDoubleBufferedStream->ReadDatagramBody(pvData, length)) {
    zt_LogCallFailed("m_pDoubleBufferedStream->ReadDatagramBody(pvData, length)");
    return false;
  }
  return true;
}

std::size_t CSimpleStream_ReadDoubleBuffered::GetBytesLeftToRead() const {
  return m_pDoubleBufferedStream ? m_pDoubleBufferedStream->GetDatagramBytesLeftToRead() : 0;
}
