// The instance objects of a module: made from the table's descriptions when the module starts
// running, taken out of the module when it stops.
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CInstTable.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CKVObjectRefMap.h"
#include "virizorave/objects/CKVPropList.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CZTObject.h"
#include "ztcommon/ZTLog.h"

bool CInstTable::AddObjectsToModule(bool bMaintainObjectRefs) {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace)) return false;
  KeltorPtr<CKVPropList> lvModule(m_pNameSpace->GetModuleValue());
  if (!ZT_CHECK_NOT_NULL(lvModule)) return false;
  CKeltorPool* pPool = lvModule->GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  CObjectManager* lpOM = pPool->GetObjectManager();
  if (!ZT_CHECK_NOT_NULL(lpOM)) return false;
  KeltorPtr<CKVObjectRefMap> lvRefMap = CKVObjectRefMap::Create(pPool);
  if (!lvRefMap) {
    zt_LogCreationFailed("lvRefMap");
    return false;
  }

  for (int32_t nIndex = 0; nIndex < m_listEntries.GetSize(); ++nIndex) {
    if (!IsValidInstIndex(nIndex)) continue;
    const CInstTableEntry& rObjEntry = m_listEntries.GetAt(nIndex);
    KeltorPtr<CKVObjectDesc> lvObjectDesc(rObjEntry.GetObjectDesc());
    if (!ZT_CHECK_NOT_NULL(lvObjectDesc)) return false;
    KeltorPtr<CZTObject> lvObject = lpOM->CreateObject(lvObjectDesc.get(), nullptr, nullptr, lvRefMap.get());
    if (!lvObject) {
      zt_LogCreationFailed("lvObject");
      return false;
    }
    if (!lvModule->SetPropValueImpl(rObjEntry.GetName(), lvObject.get())) {
      zt_LogCallFailed("lvModule->SetPropValue(rObjEntry.GetName(), lvObject)");
      return false;
    }
  }

  if (bMaintainObjectRefs) {
    // Seam: the ids the references were loaded with are kept for the resolve only; the name
    // space keeps no object-to-id map of this shape yet.
    CKVObjectRefMap::ObjectToIDMap mapObjectToID;
    if (!lvRefMap->ResolveAllReferences(mapObjectToID)) {
      zt_LogCallFailed("lvRefMap->ResolveAllReferences(mapObjectToID)");
      return false;
    }
  } else if (!lvRefMap->ResolveAllReferences()) {
    zt_LogCallFailed("lvRefMap->ResolveAllReferences()");
    return false;
  }

  for (int32_t nIndex = 0; nIndex < m_listEntries.GetSize(); ++nIndex) {
    if (!IsValidInstIndex(nIndex)) continue;
    const CInstTableEntry& rObjEntry = m_listEntries.GetAt(nIndex);
    KeltorValuePtr lvValue = lvModule->GetPropValueImpl(rObjEntry.GetName());
    CZTObject* lvObject = KeltorCast<CZTObject>(lvValue.get());
    if (!ZT_CHECK_NOT_NULL(lvObject)) return false;
    if (lvObject->IsUpdating()) continue;
    if (!lvObject->TopLevelInit()) {
      zt_LogCallFailed("lvObject->TopLevelInit()");
      return false;
    }
  }
  return true;
}

bool CInstTable::RemoveObjectsFromModule() {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace)) return false;
  KeltorPtr<CKVPropList> lvModule(m_pNameSpace->GetModuleValue());
  if (!ZT_CHECK_NOT_NULL(lvModule)) return false;
  CKeltorPool* pPool = lvModule->GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;

  for (int32_t nIndex = 0; nIndex < m_listEntries.GetSize(); ++nIndex) {
    if (!IsValidInstIndex(nIndex)) continue;
    KeltorValuePtr lvValue = lvModule->GetPropValueImpl(m_listEntries.GetAt(nIndex).GetName());
    CZTObject* lvObject = KeltorCast<CZTObject>(lvValue.get());
    if (!ZT_CHECK_NOT_NULL(lvObject)) return false;
    if (!lvObject->IsInitialized()) continue;
    if (!lvObject->TopLevelCleanup()) {
      zt_LogCallFailed("lvObject->TopLevelCleanup()");
      return false;
    }
  }
  for (int32_t nIndex = 0; nIndex < m_listEntries.GetSize(); ++nIndex) {
    if (!IsValidInstIndex(nIndex)) continue;
    if (!lvModule->SetPropValueImpl(m_listEntries.GetAt(nIndex).GetName(), pPool->GetNull())) {
      zt_LogCallFailed("lvModule->SetPropValue(rObjEntry.GetName(), pPool->Null())");
      return false;
    }
  }
  return true;
}
