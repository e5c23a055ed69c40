#include "virizorave/objects/CObjectManager.h"

#include <cstdarg>
#include <new>
#include <utility>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CObjectErrorHandler.h"
#include "virizorave/objects/CEnum.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

CObjectManager::CObjectManager(CKeltorPool* pPool, CModuleManager* pModuleManager, const CZTString& rStrBasePath,
                               const CZTString& rStrSystemPath, const CZTString& rStrSchemaPath,
                               const CZTString& rStrBinDir)
    : m_pPool(pPool), m_strBasePath(rStrBasePath), m_strSystemPath(rStrSystemPath), m_strSchemaPath(rStrSchemaPath),
      m_strBinDir(rStrBinDir), m_pModuleManager(pModuleManager) {
  m_pOwnedErrorHandler = new CObjectErrorHandler();
  m_pErrorHandler = m_pOwnedErrorHandler;
}

CObjectManager::~CObjectManager() {
  delete m_pOwnedErrorHandler;
  m_pOwnedErrorHandler = m_pErrorHandler = nullptr;
  m_objCoreModuleID.Clear();
  m_objObjects.Clear();
  // Factories still entered here are not released: a clean shutdown has emptied the table, and a
  // factory left over belongs to module items that may already be gone.
  m_objClassFactories.Clear();
  for (int32_t nTypeID = 0; nTypeID < m_objDefinitions.GetSize(); ++nTypeID)
    if (m_objDefinitions.IsValidIndex(nTypeID)) m_objDefinitions.GetAt(nTypeID)->Release();
  m_objDefinitions.Clear();
  m_objEnums.Clear();
}

bool CObjectManager::Init() {
  if (!ZT_CHECK_NOT_NULL(m_pPool)) return false;
  // Seam: the command factory is made here, and the core module "ztcore" is loaded from "core/"
  // under the system path with the core module items, once command factories, module
  // descriptions and module loading exist. Until then a pool runs without a core name space.
  return true;
}

void CObjectManager::Cleanup() {
  m_objCoreModuleID.Clear();
  // Seam: the command factory made by Init is released here.
}

CZTObject* CObjectManager::GetObjectA(int32_t nObjectID) const {
  if (!ZT_CHECK_AS(m_objObjects.IsValidIndex(nObjectID), "m_objObjects.IsValid(nObjectID)")) return nullptr;
  return m_objObjects.GetAt(nObjectID);
}

int32_t CObjectManager::AddObject(CZTObject* lvObject) {
  if (!ZT_CHECK_HANDED_IN(lvObject)) return -1;
  return m_objObjects.Add(lvObject);
}

void CObjectManager::OnObjectDestroy(CZTObject* lvObject) {
  if (!ZT_CHECK_HANDED_IN(lvObject)) return;
  const int32_t nObjectID = lvObject->GetObjectID();
  if (!ZT_CHECK_AS(m_objObjects.IsValidIndex(nObjectID), "m_objObjects.IsValid(nObjectID)")) return;
  // Seam: the replicators hear of the object here, and the owning name space's count of live
  // objects drops, once replication and name-space counts exist.
  CKVObjectDef* lvObjDef = lvObject->GetObjDef();
  if (lvObjDef && !GetObjectFactory(lvObjDef->GetClassID()))
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Couldn't find object factory for class %d in module %d while releasing object %d.",
           lvObjDef->GetClassID(), lvObjDef->GetModuleID(), nObjectID);
  // The slots go and the entry leaves the table even without a factory: the object's memory is
  // freed right after this, and neither its slots' references nor a table entry may outlive it.
  lvObject->DestroyInternals();
  if (m_objObjects.GetAt(nObjectID) == lvObject) m_objObjects.Remove(nObjectID);
}

bool CObjectManager::IsValidTypeID(int32_t nTypeID) const { return m_objDefinitions.IsValidIndex(nTypeID); }

CKVObjectDef* CObjectManager::GetObjectDef(int32_t nTypeID) const {
  return m_objDefinitions.IsValidIndex(nTypeID) ? m_objDefinitions.GetAt(nTypeID) : nullptr;
}

KeltorPtr<CKVObjectDef> CObjectManager::AddObjectDef() {
  KeltorPtr<CKVObjectDef> lvObjDef = CKVObjectDef::Create(m_pPool);
  if (!lvObjDef) {
    zt_LogCreationFailed("lvObjDef");
    return nullptr;
  }
  const int32_t nTypeID = m_objDefinitions.Add(lvObjDef.get());
  lvObjDef->AddRef();
  lvObjDef->SetTypeID(nTypeID);
  lvObjDef->SetHost(this, lvObjDef->GetModuleID());
  return lvObjDef;
}

bool CObjectManager::RemoveObjectDef(CKVObjectDef* lvObjDef) {
  if (!ZT_CHECK_HANDED_IN(lvObjDef)) return false;
  const int32_t nTypeID = lvObjDef->GetTypeID();
  if (!ZT_CHECK_AS(m_objDefinitions.IsValidIndex(nTypeID), "m_objDefinitions.IsValid(nTypeID)")) return false;
  if (!ZT_CHECK_AS(m_objDefinitions.GetAt(nTypeID) == lvObjDef, "m_objDefinitions.GetElement(nTypeID) == lvObjDef"))
    return false;
  lvObjDef->OnRemovedFromObjectManager();
  m_objDefinitions.Remove(nTypeID);
  lvObjDef->Release();
  return true;
}

int32_t CObjectManager::AddClass(CObjectFactory* pFactory) {
  if (!ZT_CHECK_HANDED_IN(pFactory)) return -1;
  const int32_t nClassID = m_objClassFactories.Add(pFactory);
  pFactory->AddRef();
  if (pFactory->IsDefaultFactory()) {
    if (m_nDefaultClassID == -1)
      m_nDefaultClassID = nClassID;
    else
      ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to add a second default class: %s",
             pFactory->GetClassName().c_str());
  }
  return nClassID;
}

bool CObjectManager::RemoveClass(int32_t nClassID) {
  if (!ZT_CHECK_AS(m_objClassFactories.IsValidIndex(nClassID), "m_objClassFactories.IsValid(nClassID)")) return false;
  CObjectFactory* pFactory = m_objClassFactories.GetAt(nClassID);
  if (!ZT_CHECK_HANDED_IN(pFactory)) return false;
  m_objClassFactories.Remove(nClassID);
  // A stale default ID would be handed out again with the next class added and give classless
  // definitions that class's factory.
  if (nClassID == m_nDefaultClassID) m_nDefaultClassID = -1;
  pFactory->Release();
  return true;
}

CObjectFactory* CObjectManager::GetObjectFactory(int32_t nClassID) const {
  return m_objClassFactories.IsValidIndex(nClassID) ? m_objClassFactories.GetAt(nClassID) : nullptr;
}

const char* CObjectManager::GetFactoryName(int32_t nClassID) const {
  const CObjectFactory* pFactory = GetObjectFactory(nClassID);
  return pFactory ? pFactory->GetClassName().c_str() : "";
}

CObjectFactory* CObjectManager::GetObjectFactoryInternal(CKVObjectDef* lvObjDef) const {
  if (!ZT_CHECK_HANDED_IN(lvObjDef)) return nullptr;
  const int32_t nClassID = lvObjDef->GetClassID();
  CObjectFactory* pFactory = GetObjectFactory(nClassID);
  if (!pFactory)
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Couldn't find object factory for class %d for %s", nClassID,
           CKeltorValue::ToSafeDebugCStr(lvObjDef));
  return pFactory;
}

int32_t CObjectManager::AddEnum(std::shared_ptr<CEnum> spEnum) { return m_objEnums.Add(std::move(spEnum)); }

void CObjectManager::RemoveEnum(int32_t nEnumID) { m_objEnums.Remove(nEnumID); }

std::shared_ptr<CEnum> CObjectManager::GetEnum(int32_t nEnumID) const {
  if (!m_objEnums.IsValidIndex(nEnumID)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid enum ID %d", nEnumID);
    return nullptr;
  }
  return m_objEnums.GetAt(nEnumID);
}

void CObjectManager::GenerateError(CKVString* lvFile, const char* szFormat, ...) {
  if (!ZT_CHECK_NOT_NULL(m_pErrorHandler)) return;
  va_list args;
  va_start(args, szFormat);
  KeltorPtr<CKVString> lvStrMessage = CKVString::FormatV(m_pPool, szFormat, args);
  va_end(args);
  if (!lvStrMessage) {
    zt_LogCreationFailed("lvStrMessage");
    return;
  }
  CObjectError error{"Error", KeltorPtr<CKVString>(lvFile), -1, -1, std::move(lvStrMessage)};
  m_pErrorHandler->ReportError(error);
}

void CObjectManager::ReportContentError(const char* szContext, const char* szMessage) {
  KeltorPtr<CKVString> lvFile = szContext ? m_pPool->GetString(szContext) : nullptr;
  GenerateError(lvFile.get(), "%s", szMessage);
}

int32_t CObjectManager::GetErrorCount() const { return m_pErrorHandler ? m_pErrorHandler->GetErrorCount() : 0; }

int32_t CObjectManager::LookupTypeID(int32_t nModuleID, CKVString* lvTypeName) const {
  if (!lvTypeName) return -1;
  int32_t nFound = -1;
  for (int32_t nTypeID = 0; nTypeID < m_objDefinitions.GetSize(); ++nTypeID) {
    if (!m_objDefinitions.IsValidIndex(nTypeID)) continue;
    const CKVObjectDef* lvObjDef = m_objDefinitions.GetAt(nTypeID);
    // Type names are interned, so the very same string value is the same name.
    if (lvObjDef->GetTypeName() != lvTypeName) continue;
    if (lvObjDef->GetModuleID() == nModuleID) return nTypeID;
    if (nFound < 0) nFound = nTypeID;
  }
  return nFound;
}

int32_t CObjectManager::GetModuleOfType(int32_t nTypeID) const {
  const CKVObjectDef* lvObjDef = GetObjectDef(nTypeID);
  return lvObjDef ? lvObjDef->GetModuleID() : -1;
}

int32_t CObjectManager::GetClassID(int32_t /*nModuleID*/, CKVString* lvClassName) const {
  const char* szClassName = CKVString::CStr(lvClassName);
  if (!szClassName) return -1;
  for (int32_t nClassID = 0; nClassID < m_objClassFactories.GetSize(); ++nClassID)
    if (m_objClassFactories.IsValidIndex(nClassID) &&
        m_objClassFactories.GetAt(nClassID)->GetClassName() == szClassName)
      return nClassID;
  return -1;
}
