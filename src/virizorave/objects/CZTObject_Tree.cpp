// The object tree beyond the parent link: who is a child of whom, descendants, objects of a type
// below an object, copies, and whether an object replicates without a rule deciding it.
#include <vector>

#include "virizorave/containers/CKVIndexedSet.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

// These are the object's own operations: they report under its file name, wherever they live.
#define ZT_OBJECT_SITE ::zt::LogSite().InFile("CZTObject")

PropData* CZTObjectParent::GetProperty() const {
  if (!lvParent) {
    zt_LogIsNull("m_lpObjParent", ZT_OBJECT_SITE);
    return nullptr;
  }
  if (!lvPropDef) return nullptr;
  return lvParent->GetPropData(lvPropDef->GetPropID());
}

bool CZTObject::IsChild(CZTObject* lvObject) const {
  if (!lvObject) {
    LogCheck("Handed in NULL %s to %s", "lvObject", ZT_OBJECT_SITE);
    return false;
  }
  return lvObject->GetParent() == this;
}

bool CZTObject::GetAllDescendants(std::unordered_set<CZTObject*>& rSetDescendants) {
  if (!rSetDescendants.insert(this).second) return true;
  if (GetNumProperties() > 0 && !m_arrPropData) {
    LogCheck("%s is NULL in %s", "m_arrPropData", ZT_OBJECT_SITE);
    return false;
  }
  std::vector<CZTObject*> listChildren;
  GetChildObjects(listChildren);
  for (CZTObject* lvChild : listChildren)
    if (!lvChild->GetAllDescendants(rSetDescendants))
      LogCheck("Call %s failed in %s", "lvChild->GetAllDescendants(rSetDescendants)", ZT_OBJECT_SITE);
  return true;
}

KeltorPtr<CKVIndexedSet> CZTObject::GetObjectsOfType(CKeltorValue* lvType) {
  if (!lvType) {
    LogCheck("Handed in NULL %s to %s", "lvType", ZT_OBJECT_SITE);
    return nullptr;
  }
  KeltorPtr<CKVIndexedSet> lvSet = CKVIndexedSet::Create(GetPool());
  if (!lvSet) {
    LogCheck("Creation of %s failed in %s", "lvSet", ZT_OBJECT_SITE);
    return nullptr;
  }
  return GetObjectsOfType(lvType, lvSet.get());
}

KeltorPtr<CKVIndexedSet> CZTObject::GetObjectsOfType(CKeltorValue* lvType, CKVIndexedSet* lvSet) {
  if (!lvType || !lvSet) {
    LogCheck("Handed in NULL %s to %s", lvType ? "lvSet" : "lvType", ZT_OBJECT_SITE);
    return nullptr;
  }
  if (IsValueOfType(lvType) && lvSet->AddIndexedValueImpl(this) < 0) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, ZT_OBJECT_SITE, "Failed to add value %s to %s", ToSafeDebugCStr(),
              ToSafeDebugCStr(lvSet));
    return nullptr;
  }
  std::vector<CZTObject*> listChildren;
  if (!GetChildObjects(listChildren)) {
    LogCheck("Call %s failed in %s", "GetChildObjects(listChildren)", ZT_OBJECT_SITE);
    return nullptr;
  }
  // A child's own failure has been reported; the others are still collected.
  for (CZTObject* lvChild : listChildren) lvChild->GetObjectsOfType(lvType, lvSet);
  return KeltorPtr<CKVIndexedSet>(lvSet);
}

KeltorPtr<CZTObject> CZTObject::CreateCopy() {
  CKeltorPool* pPool = GetPool();
  CObjectManager* lpOM = pPool ? pPool->GetObjectManager() : nullptr;
  if (!lpOM) {
    LogCheck("%s is NULL in %s", "lpOM", ZT_OBJECT_SITE);
    return nullptr;
  }
  return lpOM->CopyObject(this);
}

KeltorPtr<CZTObject> CZTObject::CreateCopyOfClass(const CClassSpecification* pClassSpec) {
  if (!pClassSpec) {
    LogCheck("Handed in NULL %s to %s", "pClassSpec", ZT_OBJECT_SITE);
    return nullptr;
  }
  KeltorPtr<CZTObject> lvCopy = CreateCopy();
  if (!lvCopy) {
    LogCheck("Creation of %s failed in %s", "lvCopy", ZT_OBJECT_SITE);
    return nullptr;
  }
  // The copy implements the class when its definition keeps a table for it.
  CKVObjectDef* lvCopyDef = lvCopy->GetObjDef();
  if (lvCopyDef && lvCopyDef->GetClassSpecTable(pClassSpec)) return lvCopy;
  ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, ZT_OBJECT_SITE, "Copy %d %s of %d %s is not of class %s",
            lvCopy->GetObjectID(), lvCopy->GetTypeNameCStr(), m_nObjectID, GetTypeNameCStr(),
            pClassSpec->GetClassName());
  return nullptr;
}

bool CZTObject::IsAlwaysReplicated() const {
  if (!m_lvObjDef) {
    LogCheck("%s is NULL in %s", "m_lvObjDef", ZT_OBJECT_SITE);
    return false;
  }
  return m_lvObjDef->GetEffectiveReplicationMode() == CKVObjectDef::REPL_ALWAYS;
}

#undef ZT_OBJECT_SITE
