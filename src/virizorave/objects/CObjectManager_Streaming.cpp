// The object manager's object records on value streams: how an object crosses from one pool to
// another inside a replication notice.
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "ztcommon/ZTLog.h"

bool CObjectManager::WriteObjectToStream(CKeltorStream* pStream, CZTObject* lvObject) {
  if (!ZT_CHECK_HANDED_IN(pStream)) return false;
  if (!ZT_CHECK_HANDED_IN(lvObject)) return false;
  if (!ZT_CHECK(pStream->GetStreamType() == CKeltorStream::STREAM_TYPE_WRITE)) return false;
  CModuleID objModuleID = lvObject->GetFromModuleID();
  if (!pStream->ApplyStream(objModuleID)) {
    zt_LogCallFailed("pStream->ApplyStream(objModuleID)");
    return false;
  }
  KeltorPtr<CKVObjectDef> lvObjDef(lvObject->GetObjDef());
  if (!pStream->ApplyStream(lvObjDef)) {
    zt_LogCallFailed("pStream->ApplyStream(lvObjDef)");
    return false;
  }
  const int32_t nNumProperties = lvObject->GetNumProperties();
  for (int32_t nPropID = 0; nPropID < nNumProperties; ++nPropID) {
    PropData* pPropData = lvObject->GetPropData(nPropID);
    if (!ZT_CHECK_NOT_NULL(pPropData)) return false;
    if (!pStream->ApplyStream(*pPropData)) {
      zt_LogCallFailed("pStream->ApplyStream(*pPropData)");
      return false;
    }
  }
  return true;
}

KeltorPtr<CZTObject> CObjectManager::ReadObjectFromStream(CKeltorStream* pStream) {
  if (!ZT_CHECK_NOT_NULL(pStream)) return nullptr;
  if (!ZT_CHECK(pStream->GetStreamType() == CKeltorStream::STREAM_TYPE_READ)) return nullptr;
  CModuleID objModuleID;
  if (!pStream->ApplyStream(objModuleID)) {
    zt_LogCallFailed("pStream->ApplyStream(objModuleID)");
    return nullptr;
  }
  CNameSpace* pFromNameSpace = objModuleID.GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(pFromNameSpace)) return nullptr;
  KeltorPtr<CKVObjectDef> lvObjDef;
  if (!pStream->ApplyStream(lvObjDef)) {
    zt_LogCallFailed("pStream->ApplyStream(lvObjDef)");
    return nullptr;
  }
  if (!ZT_CHECK_NOT_NULL(lvObjDef)) return nullptr;
  CObjectFactory* pFactory = GetObjectFactoryInternal(lvObjDef.get());
  KeltorPtr<CZTObject> lvObject = CreateObjectInternal(objModuleID, pFactory, lvObjDef.get(), nullptr, true);
  if (!lvObject) {
    zt_LogCreationFailed("lvObject");
    return nullptr;
  }
  const int32_t nNumProperties = lvObject->GetNumProperties();
  for (int32_t nPropID = 0; nPropID < nNumProperties; ++nPropID) {
    PropData* pPropData = lvObject->GetPropData(nPropID);
    if (!ZT_CHECK_NOT_NULL(pPropData)) return nullptr;
    if (!pStream->ApplyStream(*pPropData)) {
      zt_LogCallFailed("pStream->ApplyStream(*pPropData)");
      return nullptr;
    }
  }
  OnObjectHandedOut(lvObject.get());
  return lvObject;
}
