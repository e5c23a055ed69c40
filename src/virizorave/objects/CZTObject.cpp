#include "virizorave/objects/CZTObject.h"

#include <cstdio>
#include <new>

#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKMF_KeltorValue.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorConversionInterface.h"
#include "virizorave/core/CKeltorPropListInterface.h"
#include "virizorave/core/CKeltorRestrictableInterface.h"
#include "virizorave/dispatch/CKeltorMessageTargetImpl.h"
#include "virizorave/dispatch/KeltorMessages_ObjectsAndTables.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

const CKeltorTypeData* CZTObject::GetStaticTypeData() {
  static CTmplKeltorTypeData<CZTObject> s_typeData("Object", nullptr);
  return &s_typeData;
}

KeltorPtr<CKVType> CZTObject::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  if (!lvType) {
    // Reported from the line the type's reserved record reported from, so the line is the same
    // as before the class existed.
    zt_LogCreationFailed("lvType", zt::LogSite("CZTObject::CreateType", "CZTObject", 6));
    return nullptr;
  }
  // Seam: "ValueString" and "GOString" take their places after "Conversion" once object,
  // template and game-object references can be written and read.
  lvType->AddInterface<CKeltorPropListImpl<CZTObject>>();
  lvType->AddInterface<CKeltorConversionImpl<CZTObject>>();
  lvType->AddInterface<CKeltorRestrictableImpl<CZTObject>>();
  lvType->AddInterface<CKeltorMessageTargetImpl<CZTObject>>();
  // Seam: the query "getGOExtension" comes first once game-object extensions can be looked up;
  // "createNewKeyValue" ("propname") follows "createCopy" once keyed objects can make key values,
  // and "getChildStats" ("[propName]") follows "clearQuery" once objects gather child statistics.
  using KMF = CKMF_KeltorValue<CZTObject>;
  const bool bBuiltins =
      lvType->AddBuiltinMethod("outputDebugInfo", &CZTObject_BuiltinMethod_OutputDebugInfo, false, true) &&
      lvType->AddBuiltinMethod("createCopy", KMF::Create(&CZTObject::BuiltinMethod_createCopy, "")) &&
      lvType->AddBuiltinMethod("clearQuery", KMF::Create(&CZTObject::BuiltinMethod_clearQuery, "propname")) &&
      lvType->AddBuiltinQuery("getObjectsOfType", KMF::Create(&CZTObject::BuiltinQuery_getObjectsOfType, "type"));
  if (!bBuiltins) {
    zt_LogCallFailed("lvType->AddBuiltinMethod()");
    return nullptr;
  }
  return lvType;
}

CZTObject::CZTObject() = default;

CZTObject::~CZTObject() {
  m_lvObjDef = nullptr;
  m_lvVarNameSpace = nullptr;
  m_objParentInfo = CZTObjectParent();
  m_objFromModuleID.Clear();
  m_lvInstanceProperties = nullptr;
}

CZTString CZTObject::ToDebugString() const {
  char szText[512];
  std::snprintf(szText, sizeof(szText), "[%s id=%d pool=%d]", GetTypeNameCStr(), m_nObjectID, DataGetPoolIndex());
  return CZTString(szText);
}

CZTString CZTObject::ToDebugStringWithExtra(const char* szExtra) const {
  char szText[1024];
  std::snprintf(szText, sizeof(szText), "[%s id=%d pool=%d %s]", GetTypeNameCStr(), m_nObjectID, DataGetPoolIndex(),
                szExtra ? szExtra : "");
  return CZTString(szText);
}

bool CZTObject::IsGO() { return GetGODef() != nullptr; }

bool CZTObject::HandleMessage(CDispatcher* /*pDispatcher*/, const CKeltorMessage* /*pMsg*/) { return true; }

void CZTObject::OutputPropDebugInfo(CKVPropDef* /*lvPropDef*/) {
  // Seam: the property's line, its query and its entries are printed here once objects print
  // themselves.
}

// ---- Set-up and tear-down.

bool CZTObject::SetupInternals(int32_t nObjectID, CKVObjectDef* lvObjDef, const CModuleID& objFromModuleID,
                               CKeltorValue* lvVarNameSpace, bool bReplicant) {
  if (!KV_CHECK_HANDED_IN(lvObjDef)) return false;
  m_nObjectID = nObjectID;
  m_lvObjDef = KeltorPtr<CKVObjectDef>(lvObjDef);
  m_spLastClassTable.reset();
  m_objFromModuleID = objFromModuleID;
  m_lvVarNameSpace = KeltorPtr<CKeltorValue>(lvVarNameSpace);
  if (bReplicant)
    m_nFlags |= FLAG_REPLICANT;
  else
    m_nFlags &= ~FLAG_REPLICANT;

  const int32_t nNumProps = GetNumProperties();
  if (nNumProps < 1) return true;
  CKeltorPool* pPool = GetPool();
  if (!KV_CHECK_NOT_NULL(pPool)) return false;
  void* pvBlock = pPool->AllocMemory(sizeof(PropData) * static_cast<std::size_t>(nNumProps));
  if (!pvBlock) {
    LogCheck("Creation of %s failed in %s", "m_arrPropData");
    return false;
  }
  m_arrPropData = static_cast<PropData*>(pvBlock);
  m_nNumPropData = nNumProps;
  for (int32_t nPropertyID = 0; nPropertyID < nNumProps; ++nPropertyID) {
    PropData* pSlot = new (&m_arrPropData[nPropertyID]) PropData();
    CKVPropDef* lvPropDef = lvObjDef->GetPropDef(nPropertyID);
    bool bInitialised = false;
    if (!lvPropDef)
      LogCheck("%s is NULL in %s", "lvPropDef");
    else if (!(bInitialised = pSlot->Init(this, lvPropDef)))
      LogCheck("Call %s failed in %s", "m_arrPropData[nPropertyID].Init(this, lvPropDef)");
    if (!bInitialised) {
      // The slots made so far go back at once: the object manager drops an object that failed
      // its set-up, and a half-made array would otherwise be walked by DestroyInternals.
      FreeSlots(nPropertyID + 1);
      return false;
    }
  }
  return true;
}

void CZTObject::FreeSlots(int32_t nConstructed) {
  if (!m_arrPropData) return;
  for (int32_t nPropertyID = 0; nPropertyID < nConstructed; ++nPropertyID) {
    PropData& rSlot = m_arrPropData[nPropertyID];
    if (rSlot.GetOwnerObject()) rSlot.DetachFromOwner();
    rSlot.~PropData();
  }
  if (CKeltorPool* pPool = GetPool()) pPool->DeallocMemory(m_arrPropData);
  m_arrPropData = nullptr;
  m_nNumPropData = 0;
  m_spLastClassTable.reset();
}

bool CZTObject::DestroyInternals() {
  if (IsInitialized())
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Destroying internals of object %d %s that is still initialized",
           m_nObjectID, GetTypeNameCStr());
  if (IsUpdating())
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Destroying internals of object %d %s that is still updating",
           m_nObjectID, GetTypeNameCStr());
  FreeSlots(m_nNumPropData);
  m_objFromModuleID.Clear();
  return true;
}

bool CZTObject::ResetFromModuleID(CNameSpace* pNameSpace, int32_t nState) {
  if (!KV_CHECK_HANDED_IN(pNameSpace)) return false;
  m_objFromModuleID.Clear();
  m_objFromModuleID.Set(pNameSpace, nState);
  return true;
}

void CZTObject::DestroyValue() {
  DetachSelfBoundForms();
  CKeltorPool* pPool = GetPool();
  if (pPool && pPool->GetEditorCount() > 0 && !pPool->RemoveObjectScripts(this))
    LogCheck("Call %s failed in %s", "pPool->RemoveObjectScripts(this)");
  if (CObjectManager* pObjectManager = pPool ? pPool->GetObjectManager() : nullptr) {
    pObjectManager->OnObjectDestroy(this);
  } else {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Can't release object %s - the Object Manager Instance doesn't exist anymore!", ToSafeDebugCStr());
    // The object's memory goes all the same: its slots, and the references they hold, with it.
    DestroyInternals();
  }
}

// ---- Life cycle of a tree.

bool CZTObject::TopLevelInit() {
  if (!RecursiveStartUpdatingQueries()) {
    LogCheck("Call %s failed in %s", "RecursiveStartUpdatingQueries()");
    return false;
  }
  if (!RecursiveInit()) {
    LogCheck("Call %s failed in %s", "RecursiveInit()");
    return false;
  }
  return true;
}

bool CZTObject::TopLevelCleanup() {
  if (!RecursiveCleanup()) {
    LogCheck("Call %s failed in %s", "RecursiveCleanup()");
    return false;
  }
  if (!RecursiveStopUpdatingQueries()) {
    LogCheck("Call %s failed in %s", "RecursiveStopUpdatingQueries()");
    return false;
  }
  return true;
}

bool CZTObject::RecursiveStartUpdatingQueries() {
  if (!KV_CHECK(!IsUpdating())) return false;
  std::vector<CZTObject*> listChildren;
  if (!GetChildObjects(listChildren)) {
    LogCheck("Call %s failed in %s", "GetChildObjects(listChildren)");
    return false;
  }
  for (CZTObject* pChild : listChildren) {
    if (!pChild->RecursiveStartUpdatingQueries()) {
      LogCheck("Call %s failed in %s", "pChild->RecursiveStartUpdatingQueries()");
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating child object %d %s in %d %s",
             pChild->GetObjectID(), pChild->GetTypeNameCStr(), m_nObjectID, GetTypeNameCStr());
      return false;
    }
  }
  m_nFlags |= FLAG_UPDATING;
  const int32_t nNumProps = GetNumProperties();
  if (nNumProps > 0 && !KV_CHECK_NOT_NULL(m_arrPropData)) return false;
  for (int32_t nPropertyID = 0; nPropertyID < nNumProps; ++nPropertyID) {
    PropData& rSlot = m_arrPropData[nPropertyID];
    if (!rSlot.StartUpdatingQuery()) {
      CZTString strSlot;
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to start updating query for %s property %d in %d %s",
             rSlot.GetDebugString(strSlot).c_str(), nPropertyID, m_nObjectID, GetTypeNameCStr());
      return false;
    }
  }
  return true;
}

bool CZTObject::RecursiveStopUpdatingQueries() {
  if (!KV_CHECK(IsUpdating())) return false;
  std::vector<CZTObject*> listChildren;
  if (!GetChildObjects(listChildren)) {
    LogCheck("Call %s failed in %s", "GetChildObjects(listChildren)");
    return false;
  }
  const int32_t nNumProps = GetNumProperties();
  for (int32_t nPropertyID = 0; nPropertyID < nNumProps && m_arrPropData; ++nPropertyID) {
    PropData& rSlot = m_arrPropData[nPropertyID];
    if (!rSlot.StopUpdatingQuery()) {
      CZTString strSlot;
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating query for %s property %d in %d %s",
             rSlot.GetDebugString(strSlot).c_str(), nPropertyID, m_nObjectID, GetTypeNameCStr());
      return false;
    }
  }
  m_nFlags &= ~FLAG_UPDATING;
  for (CZTObject* pChild : listChildren) {
    if (!pChild->RecursiveStopUpdatingQueries()) {
      LogCheck("Call %s failed in %s", "pChild->RecursiveStopUpdatingQueries()");
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to stop updating child object %d %s in %d %s",
             pChild->GetObjectID(), pChild->GetTypeNameCStr(), m_nObjectID, GetTypeNameCStr());
      return false;
    }
  }
  return true;
}

bool CZTObject::RecursiveInit() {
  if (!KV_CHECK(IsUpdating()) || !KV_CHECK(!IsInitialized())) return false;
  std::vector<CZTObject*> listChildren;
  if (!GetChildObjects(listChildren)) {
    LogCheck("Call %s failed in %s", "GetChildObjects(listChildren)");
    return false;
  }
  for (CZTObject* pChild : listChildren) {
    if (pChild->IsInitialized()) continue;
    if (!pChild->RecursiveInit()) {
      LogCheck("Call %s failed in %s", "pChild->RecursiveInit()");
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to recursively init child object %d %s in %d %s",
             pChild->GetObjectID(), pChild->GetTypeNameCStr(), m_nObjectID, GetTypeNameCStr());
      return false;
    }
  }
  Init();
  m_nFlags |= FLAG_INITIALIZED;
  return true;
}

bool CZTObject::RecursiveCleanup() {
  if (!KV_CHECK(IsUpdating()) || !KV_CHECK(IsInitialized())) return false;
  std::vector<CZTObject*> listChildren;
  if (!GetChildObjects(listChildren)) {
    LogCheck("Call %s failed in %s", "GetChildObjects(listChildren)");
    return false;
  }
  m_nFlags &= ~FLAG_INITIALIZED;
  Cleanup();
  for (CZTObject* pChild : listChildren) {
    if (!pChild->IsInitialized()) continue;
    if (!pChild->RecursiveCleanup()) {
      LogCheck("Call %s failed in %s", "pChild->RecursiveCleanup()");
      return false;
    }
  }
  return true;
}

// ---- Zombies.

bool CZTObject::MarkAsZombie() {
  if (!KV_CHECK(!IsZombie())) return false;
  SetIsZombie();
  return true;
}

void CZTObject::SetIsZombie() {
  if (IsZombie()) return;
  m_nFlags |= FLAG_ZOMBIE;
  if (HasMsgTargets() && !DispatchPropChange("isZombie", GetNullValue(), True()))
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
}

bool CZTObject::DispatchPropChange(const char* szPropName, CKeltorValue* lvOldValue, CKeltorValue* lvNewValue) {
  CKeltorPool* pPool = GetPool();
  if (!pPool) return false;
  KeltorPtr<CKVString> lvName = pPool->GetPropName(szPropName);
  CKMsg_PropValueChanged msg(this, lvName.get(), lvOldValue, lvNewValue);
  return DispatchMessageA(&msg);
}

// ---- Identity.

int32_t CZTObject::GetNumProperties() const { return m_lvObjDef ? m_lvObjDef->GetNumProps() : 0; }

const char* CZTObject::GetTypeNameCStr() const {
  const char* szName = m_lvObjDef ? CKVString::CStr(m_lvObjDef->GetTypeName()) : nullptr;
  return szName ? szName : "(null)";
}

CKVObjectDef* CZTObject::GetGODef() const {
  // Seam: definitions carry no game-object type yet; the walk up the super chain looks for one
  // once they do.
  return nullptr;
}

// ---- Slots.

PropData* CZTObject::GetPropData(int32_t nPropID) const {
  // Bounded by the slots made, not by the definition, which may have changed since.
  if (!m_arrPropData || nPropID < 0 || nPropID >= m_nNumPropData) return nullptr;
  return &m_arrPropData[nPropID];
}

PropData* CZTObject::GetProperty(CKVString* lvPropName) const {
  if (!KV_CHECK_HANDED_IN(lvPropName) || !KV_CHECK_NOT_NULL(m_lvObjDef)) return nullptr;
  CKVPropDef* lvPropDef = m_lvObjDef->GetPropDef(lvPropName);
  return lvPropDef ? GetPropData(lvPropDef->GetPropID()) : nullptr;
}

// ---- Parent link and children.

bool CZTObject::SetParent(const CZTObjectParent& objParentInfo) {
  if (HasParent()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had parent in %d %s", m_nObjectID, GetTypeNameCStr());
    return false;
  }
  CZTObject* lvParent = objParentInfo.lvParent;
  if (!KV_CHECK_NOT_NULL(lvParent)) return false;
  m_objParentInfo = objParentInfo;
  if (lvParent->IsInitialized()) {
    if (IsUpdating() && !IsInitialized()) {
      if (!RecursiveInit()) {
        LogCheck("Call %s failed in %s", "RecursiveInit()");
        return false;
      }
    } else if (!IsUpdating() && !TopLevelInit()) {
      LogCheck("Call %s failed in %s", "TopLevelInit()");
      return false;
    }
  } else if (lvParent->IsUpdating() && !IsUpdating() && !RecursiveStartUpdatingQueries()) {
    LogCheck("Call %s failed in %s", "RecursiveStartUpdatingQueries()");
    return false;
  }
  if (lvParent->HasMsgTargets()) {
    CKMsg_ChildObjectAdded msg(lvParent, this);
    if (!lvParent->DispatchMessageA(&msg)) {
      LogCheck("Call %s failed in %s", "lvParent->DispatchMessageA(msg)");
      return false;
    }
  }
  if (HasMsgTargets() && !DispatchPropChange("parent", GetNullValue(), lvParent)) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  return true;
}

bool CZTObject::ClearParent() {
  if (!HasParent()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Didn't have parent to clear in %d %s", m_nObjectID, GetTypeNameCStr());
    return false;
  }
  CZTObject* lvParent = m_objParentInfo.lvParent;
  if (!KV_CHECK_NOT_NULL(lvParent)) return false;
  if (lvParent->HasMsgTargets()) {
    CKMsg_ChildObjectRemoved msg(lvParent, this);
    if (!lvParent->DispatchMessageA(&msg)) {
      LogCheck("Call %s failed in %s", "lvParent->DispatchMessageA(msg)");
      return false;
    }
  }
  if (IsInitialized()) {
    if (!TopLevelCleanup()) {
      LogCheck("Call %s failed in %s", "TopLevelCleanup()");
      return false;
    }
  } else if (IsUpdating() && !RecursiveStopUpdatingQueries()) {
    LogCheck("Call %s failed in %s", "RecursiveStopUpdatingQueries()");
    return false;
  }
  // The former parent is only named in the message; a released parent detaches its children
  // before it goes, so the pointer is still good here.
  m_objParentInfo = CZTObjectParent();
  if (HasMsgTargets() && !DispatchPropChange("parent", lvParent, GetNullValue())) {
    LogCheck("Call %s failed in %s", "DispatchMessageA(msg)");
    return false;
  }
  return true;
}

bool CZTObject::IsChildAt(const PropData* pPropData, int32_t nIndex) const {
  return pPropData && m_objParentInfo.lvParent && m_objParentInfo.lvParent == pPropData->GetOwnerObject() &&
         m_objParentInfo.lvPropDef.get() == pPropData->GetPropDef() && m_objParentInfo.nIndex == nIndex;
}

CZTObject* CZTObject::GetChildObject(PropData* pPropData, int32_t nIndex) const {
  if (!KV_CHECK_HANDED_IN(pPropData)) return nullptr;
  CZTObject* lvCandidate = nullptr;
  if (pPropData->IsVariable()) {
    if (nIndex < 0 || nIndex >= pPropData->GetIndexUpperBound()) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid index for variable storage");
      return nullptr;
    }
    if (!pPropData->IsValidIndex(nIndex)) return nullptr;
    lvCandidate = KeltorCast<CZTObject>(pPropData->GetIndexedValue(nIndex).get());
  } else {
    if (nIndex != -1) {
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Invalid index for single storage");
      return nullptr;
    }
    lvCandidate = KeltorCast<CZTObject>(pPropData->GetValue());
  }
  return lvCandidate && lvCandidate->IsChildAt(pPropData, nIndex) ? lvCandidate : nullptr;
}

bool CZTObject::GetChildObjects(std::vector<CZTObject*>& rListChildren) const {
  const int32_t nNumProps = GetNumProperties();
  if (nNumProps > 0 && !KV_CHECK_NOT_NULL(m_arrPropData)) return false;
  for (int32_t nPropertyID = 0; nPropertyID < nNumProps; ++nPropertyID) {
    PropData* pSlot = &m_arrPropData[nPropertyID];
    if (pSlot->IsVariable()) {
      const int32_t nUpperBound = pSlot->GetIndexUpperBound();
      for (int32_t nIndex = 0; nIndex < nUpperBound; ++nIndex)
        if (CZTObject* lvChild = GetChildObject(pSlot, nIndex)) rListChildren.push_back(lvChild);
    } else if (CZTObject* lvChild = GetChildObject(pSlot, -1)) {
      rListChildren.push_back(lvChild);
    }
  }
  return true;
}
