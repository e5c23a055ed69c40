#include "virizorave/io/CReplicatorObjects.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/io/CReplicator.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

bool IsStreamable(const CKeltorValue* kvValue) {
  const CKVType* kvType = kvValue->GetType();
  return kvType && (kvType->GetInterface<CKeltorStreamingInterface>() ||
                    kvType->GetInterface<CKeltorAsymmetricStreamingInterface>());
}

void LogUnexpectedStreamType(int32_t nStreamType, const PropData* pPropData) {
  CZTString strSlot;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Unexpected property value stream type %d in %s", nStreamType,
         PropData::GetDebugString(pPropData, strSlot).c_str());
}

}  // namespace

CReplicatorObjects::CReplicatorObjects(bool bForServer) : m_bForServer(bForServer) {}

CReplicatorObjects::~CReplicatorObjects() = default;

bool CReplicatorObjects::AttachReplicator(CReplicator* pReplicator) {
  if (!ZT_CHECK_HANDED_IN(pReplicator)) return false;
  if (!ZT_CHECK(m_pReplicator == 0)) return false;
  m_pReplicator = pReplicator;
  return true;
}

bool CReplicatorObjects::DetachReplicator(CReplicator* pReplicator) {
  if (!ZT_CHECK(m_pReplicator == pReplicator)) return false;
  // Seam: stopping the object trees this end replicates and declaring every received root object
  // gone, once objects have replication states.
  m_pReplicator = nullptr;
  return true;
}

bool CReplicatorObjects::WriteNewPropValueToStream(CKeltorStream* pStream, PropData* pPropData, int32_t nIndex) {
  if (!ZT_CHECK_NOT_NULL(m_pReplicator)) return false;
  if (!ZT_CHECK_HANDED_IN(pStream)) return false;
  if (!ZT_CHECK_HANDED_IN(pPropData)) return false;
  KeltorPtr<CKeltorValue> kvValue =
      nIndex < 0 ? KeltorPtr<CKeltorValue>(pPropData->GetValue()) : pPropData->GetIndexedValue(nIndex);
  if (!ZT_CHECK_NOT_NULL(kvValue)) return false;

  int32_t nStreamType = IsStreamable(kvValue.get()) ? STREAM_TYPE_VALUE : STREAM_TYPE_NONE;
  if (KeltorCast<CZTObject>(kvValue.get())) {
    // Seam: an object owned by this slot goes out whole (type 2) once its replication state is
    // ready, a template as its reference (type 3) and any other object by its replication ID
    // (type 4). No object has a replication state yet, so none is ready: the peer's slot stays
    // empty, as for an owned object that its rule keeps back.
    nStreamType = STREAM_TYPE_NONE;
  }
  if (!pStream->ApplyStream(nStreamType)) {
    zt_LogCallFailed("pStream->ApplyStream(nStreamType)");
    return false;
  }
  switch (nStreamType) {
    case STREAM_TYPE_NONE:
      return true;
    case STREAM_TYPE_VALUE:
      if (!pStream->ApplyStream(kvValue)) {
        zt_LogCallFailed("pStream->ApplyStream(kvValue)");
        return false;
      }
      return true;
    default:
      LogUnexpectedStreamType(nStreamType, pPropData);
      return false;
  }
}

bool CReplicatorObjects::ReadNewPropValueFromStream(CKeltorStream* pStream, PropData* pPropData, int32_t nIndex) {
  if (!ZT_CHECK_NOT_NULL(m_pReplicator)) return false;
  if (!ZT_CHECK_HANDED_IN(pStream)) return false;
  if (!ZT_CHECK_HANDED_IN(pPropData)) return false;
  int32_t nStreamType = -1;
  if (!pStream->ApplyStream(nStreamType)) {
    zt_LogCallFailed("pStream->ApplyStream(nStreamType)");
    return false;
  }
  switch (nStreamType) {
    case STREAM_TYPE_NONE:
      return true;
    case STREAM_TYPE_VALUE: {
      KeltorPtr<CKeltorValue> kvValue;
      if (!pStream->ApplyStream(kvValue)) {
        zt_LogCallFailed("pStream->ApplyStream(kvValue)");
        return false;
      }
      if (!ZT_CHECK_NOT_NULL(kvValue)) return false;
      if (!SetPropValue(pPropData, nIndex, kvValue.get())) {
        zt_LogCallFailed("SetPropValue(pPropData, nIndex, kvValue)");
        return false;
      }
      return true;
    }
    case STREAM_TYPE_OBJECT: {
      uint32_t uiObjectReplID = INVALID_OBJECT_REPL_ID;
      if (!pStream->ApplyStream(uiObjectReplID)) {
        zt_LogCallFailed("pStream->ApplyStream(uiObjectReplID)");
        return false;
      }
      CKeltorPool* pPool = m_pReplicator->GetPool();
      if (!ZT_CHECK_NOT_NULL(pPool)) return false;
      CObjectManager* pObjectManager = pPool->GetObjectManager();
      if (!ZT_CHECK_NOT_NULL(pObjectManager)) return false;
      if (!ZT_CHECK(m_nObjectReadDepth < MAX_OBJECT_READ_DEPTH)) return false;
      ++m_nObjectReadDepth;
      KeltorPtr<CZTObject> kvObject = pObjectManager->ReadObjectFromStream(pStream);
      --m_nObjectReadDepth;
      if (!kvObject) {
        zt_LogCreationFailed("kvObject");
        return false;
      }
      // Seam: NotifyLocalObjectArrived(uiObjectReplID, kvObject) records the received object
      // under its ID once objects have replication states.
      if (!SetPropValue(pPropData, nIndex, kvObject.get())) {
        zt_LogCallFailed("SetPropValue(pPropData, nIndex, kvObject)");
        return false;
      }
      return true;
    }
    default:
      // Seam: template references (3) and waiting for referenced objects by ID (4) come with
      // object replication; until then they are as unknown as any other type.
      LogUnexpectedStreamType(nStreamType, pPropData);
      return false;
  }
}

bool CReplicatorObjects::SetPropValue(PropData* pPropData, int32_t nIndex, CKeltorValue* kvValue) {
  if (!ZT_CHECK_HANDED_IN(pPropData)) return false;
  if (!ZT_CHECK_HANDED_IN(kvValue)) return false;
  if (nIndex >= 0) {
    if (!pPropData->SetIndexedValue(nIndex, kvValue)) {
      zt_LogCallFailed("pPropData->SetIndexedValue(nIndex, kvValue)");
      return false;
    }
    return true;
  }
  if (!pPropData->SetValue(kvValue)) {
    zt_LogCallFailed("pPropData->SetValue(kvValue)");
    return false;
  }
  return true;
}

bool CReplicatorObjects::ResetPropValue(PropData* pPropData, int32_t nIndex) {
  if (!ZT_CHECK_HANDED_IN(pPropData)) return false;
  if (nIndex >= 0) {
    if (!pPropData->IsValidIndex(nIndex)) return true;
    if (!pPropData->RemoveIndexedValue(nIndex)) {
      zt_LogCallFailed("pPropData->RemoveIndexedValue(nIndex)");
      return false;
    }
    return true;
  }
  CKeltorPool* pPool = pPropData->GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  if (!pPropData->SetValue(pPool->GetNull())) {
    zt_LogCallFailed("pPropData->SetValue(pPool->Null())");
    return false;
  }
  return true;
}

bool CReplicatorObjects::HandleMessage(CDispatcher* pDispatcher, const CKeltorMessage* pMsg) {
  if (!ZT_CHECK_HANDED_IN(pDispatcher)) return false;
  if (!ZT_CHECK_HANDED_IN(pMsg)) return false;
  // Seam: child, property and indexed-value messages of objects this end listens to become
  // replication notices; no object is listened to before objects have replication states.
  return true;
}
