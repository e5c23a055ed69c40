#include "virizorave/objects/CObjectManager.h"

#include <cstdarg>
#include <filesystem>
#include <new>
#include <utility>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/KeltorValueInterfaces.h"
#include "virizorave/core/CObjectErrorHandler.h"
#include "virizorave/commands/CCommandFactory.h"
#include "virizorave/modules/CModuleDesc.h"
#include "virizorave/modules/CModuleItems.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/modules/CNameSpace.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CEnum.h"
#include "virizorave/objects/CKVObjectDesc.h"
#include "virizorave/objects/CNameSpaceNameTable.h"
#include "virizorave/objects/CObjectFactory.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
constexpr const char* kCoreModuleName = "ztcore";
constexpr int32_t kEnumsNameTable = 2;  // the name space's tables: classes, definitions, enums
}  // namespace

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
  if (m_pCommandFactory) m_pCommandFactory->Release();
  m_pCommandFactory = nullptr;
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
  if (!m_pCommandFactory) {
    m_pCommandFactory = new CCommandFactory(this);
    m_pCommandFactory->AddRef();
  }
  const std::string strCoreDir = (std::filesystem::path(m_strSystemPath.c_str()) / "core/").string();
  const CModuleRef objCoreRef(m_pPool->GetString(kCoreModuleName));
  auto spDesc = std::make_shared<CModuleDesc>(objCoreRef, CZTString(strCoreDir.c_str()));
  if (!spDesc->Load(m_pPool)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to load module description for core name space.");
    m_objCoreModuleID.Clear();
    return false;
  }
  spDesc->SetModuleItems(&CMICore::GetInstance());
  if (!ZT_CHECK_NOT_NULL_AS(m_pModuleManager, "pModuleManager")) return false;
  m_objCoreModuleID = m_pModuleManager->LoadModule(objCoreRef, spDesc);
  if (m_objCoreModuleID.GetModuleIndex() >= 0) return true;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to load core name space.");
  m_objCoreModuleID.Clear();
  return false;
}

void CObjectManager::Cleanup() {
  // The core module unloads first: its items take the command factory out of its name space.
  m_objCoreModuleID.Clear();
  if (m_pCommandFactory) m_pCommandFactory->Release();
  m_pCommandFactory = nullptr;
}

int32_t CObjectManager::BruteForceFindTypeID(CKVString* lvStrTypeName) const {
  CModuleManager* pModuleManager = m_pModuleManager;
  if (!ZT_CHECK_NOT_NULL(pModuleManager) || !ZT_CHECK_HANDED_IN(lvStrTypeName)) return -1;
  std::vector<CNameSpace*> listModules;
  if (!pModuleManager->GetLoadedModules(listModules)) {
    zt_LogCallFailed("pModuleManager->GetLoadedModules(listModules)");
    return -1;
  }
  for (CNameSpace* pNameSpace : listModules) {
    if (!pNameSpace) continue;
    const int32_t nTypeID = pNameSpace->GetTypeID(lvStrTypeName);
    if (nTypeID >= 0 && IsValidTypeID(nTypeID)) return nTypeID;
  }
  return -1;
}

int32_t CObjectManager::GetEnumID(CKVString* lvStrEnumName, CNameSpace* pNameSpace) const {
  if (!ZT_CHECK_HANDED_IN(lvStrEnumName) || !ZT_CHECK_HANDED_IN(pNameSpace)) return -1;
  CNameSpaceNameTable* pTable = pNameSpace->GetNameTable(kEnumsNameTable);
  if (!pTable) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Couldn't find enums name table in name space %d %s",
           pNameSpace->m_nModuleID, pNameSpace->GetNameCStr());
    return -1;
  }
  return pTable->LookupID(lvStrEnumName);
}

CZTObject* CObjectManager::GetObjectA(int32_t nObjectID) const {
  if (!ZT_CHECK_AS(m_objObjects.IsValidIndex(nObjectID), "m_objObjects.IsValid(nObjectID)")) return nullptr;
  return m_objObjects.GetAt(nObjectID);
}

int32_t CObjectManager::AddObject(CZTObject* lvObject) {
  if (!ZT_CHECK_HANDED_IN(lvObject)) return -1;
  return m_objObjects.Add(lvObject);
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

// ---- Creation, copying and destruction.

KeltorPtr<CZTObject> CObjectManager::CreateObjectInternal(const CModuleID& objFromModuleID, CObjectFactory* pFactory,
                                                          CKVObjectDef* lvObjDef, CKeltorValue* lvVarNameSpace,
                                                          bool bReplicant) {
  if (!ZT_CHECK_HANDED_IN(pFactory) || !ZT_CHECK_HANDED_IN(lvObjDef)) return nullptr;
  if (!ZT_CHECK_NOT_NULL_AS(m_pPool, "pPool") || !ZT_CHECK_NOT_NULL_AS(m_pModuleManager, "pModMan")) return nullptr;
  if (!objFromModuleID.IsValid()) {
    const char* szModuleName = objFromModuleID.GetNameCStr();
    ZT_LOG(g_LogSrc_VirizoraveInfo, ZT_LOG_ERROR, "Tried to build object of type %s with invalid from module %d %s",
           CKeltorValue::ToSafeDebugCStr(lvObjDef), objFromModuleID.GetModuleIndex(),
           szModuleName ? szModuleName : "(null)");
    return nullptr;
  }
  KeltorPtr<CKeltorValue> lvMade = pFactory->CreateObject(m_pPool, lvObjDef);
  // A factory of a class that makes no objects is refused like one that makes nothing.
  KeltorPtr<CZTObject> lvObject(KeltorCast<CZTObject>(lvMade.get()));
  lvMade = nullptr;
  if (!lvObject) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Factory won't create object of class %s and type %s",
           pFactory->GetClassName().c_str(), CKeltorValue::ToSafeDebugCStr(lvObjDef));
    return nullptr;
  }
  const int32_t nObjectID = AddObject(lvObject.get());
  if (!lvObject->SetupInternals(nObjectID, lvObjDef, objFromModuleID, lvVarNameSpace, bReplicant)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Failed to set up object of class %s and type %s",
           pFactory->GetClassName().c_str(), CKeltorValue::ToSafeDebugCStr(lvObjDef));
    return nullptr;  // the dropped reference gives the ID back
  }
  return lvObject;
}

KeltorPtr<CZTObject> CObjectManager::CreateObject(const CModuleID& objModuleID, CKVObjectDef* lvObjectDef) {
  if (!ZT_CHECK_HANDED_IN(lvObjectDef)) return nullptr;
  // Without its module the description cannot be made; said as the object creation says it.
  if (!ZT_CHECK_NOT_NULL_AS(objModuleID.GetNameSpace(), "pFromNameSpace")) return nullptr;
  KeltorPtr<CKVObjectDesc> lvObjectDesc =
      CKVObjectDesc::Create(m_pPool, lvObjectDef, objModuleID, CKVObjectDesc::ORIGIN_DESCRIPTION, 0);
  if (!lvObjectDesc) {
    zt_LogCreationFailed("lvObjectDesc");
    return nullptr;
  }
  return CreateObject(lvObjectDesc.get(), nullptr, lvObjectDef, nullptr);
}

KeltorPtr<CZTObject> CObjectManager::CreateObject(CKVObjectDesc* lvObjectDesc, CKeltorValue* lvVarNameSpace,
                                                  CKVObjectDef* lvObjDef, CKVObjectRefMap* lvRefMap) {
  if (!ZT_CHECK_HANDED_IN(lvObjectDesc)) return nullptr;
  if (!lvObjDef) lvObjDef = lvObjectDesc->GetObjectDef();
  if (!ZT_CHECK_NOT_NULL(lvObjDef)) return nullptr;
  CObjectFactory* pFactory = GetObjectFactoryInternal(lvObjDef);
  if (!ZT_CHECK_NOT_NULL(pFactory)) return nullptr;
  const CModuleID& objModuleID = lvObjectDesc->GetModuleID();
  CNameSpace* pFromNameSpace = objModuleID.GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(pFromNameSpace)) return nullptr;
  KeltorPtr<CZTObject> lvObject = CreateObjectInternal(objModuleID, pFactory, lvObjDef, lvVarNameSpace, false);
  if (!lvObject) {
    zt_LogCreationFailed("lvObject");
    return nullptr;
  }
  if (!lvObjDef->PopulateObject(lvObject.get())) {
    zt_LogCallFailed("lvObjDef->PopulateObject(lvObject.get())");
    return nullptr;
  }
  if (!lvObjectDesc->PopulateObject(lvObject.get(), lvVarNameSpace, lvRefMap)) {
    zt_LogCallFailed("lvObjectDesc->PopulateObject(lvObject.get(), lvVarNameSpace, lvRefMap)");
    return nullptr;
  }
  OnObjectHandedOut(lvObject.get());
  return lvObject;
}

KeltorPtr<CZTObject> CObjectManager::CreateObject(const CModuleID& objModuleID,
                                                  const CClassSpecification* pClassSpec) {
  if (!ZT_CHECK_HANDED_IN(pClassSpec)) return nullptr;
  CKVObjectDef* lvObjDef = pClassSpec->GetObjectDef(m_pPool);
  if (!ZT_CHECK_NOT_NULL(lvObjDef)) return nullptr;
  KeltorPtr<CZTObject> lvObject =
      CreateObject(objModuleID.IsValid() ? objModuleID : FindModuleID(lvObjDef->GetModuleID()), lvObjDef);
  if (!lvObject) zt_LogCreationFailed("lvObject");
  return lvObject;
}

KeltorPtr<CZTObject> CObjectManager::CopyObject(CZTObject* lvObject) {
  if (!ZT_CHECK_HANDED_IN(lvObject)) return nullptr;
  const CModuleID& objFromModuleID = lvObject->GetFromModuleID();
  CNameSpace* pFromNameSpace = objFromModuleID.GetNameSpace();
  if (!ZT_CHECK_NOT_NULL(pFromNameSpace)) return nullptr;
  CKVObjectDef* lvObjDef = lvObject->GetObjDef();
  if (!ZT_CHECK_NOT_NULL(lvObjDef)) return nullptr;
  CObjectFactory* pFactory = GetObjectFactoryInternal(lvObjDef);
  if (!ZT_CHECK_NOT_NULL(pFactory)) return nullptr;
  KeltorPtr<CZTObject> lvCopy = CreateObjectInternal(objFromModuleID, pFactory, lvObjDef, nullptr, false);
  if (!lvCopy) {
    zt_LogCreationFailed("lvCopy");
    return nullptr;
  }
  const int32_t nNumProps = lvObjDef->GetNumProps();
  for (int32_t nPropertyID = 0; nPropertyID < nNumProps; ++nPropertyID) {
    PropData* pPropData = lvObject->GetPropData(nPropertyID);
    if (!ZT_CHECK_NOT_NULL(pPropData)) return nullptr;
    PropData* pDestPropData = lvCopy->GetPropData(nPropertyID);
    if (!ZT_CHECK_NOT_NULL(pDestPropData)) return nullptr;
    KeltorPtr<CKeltorValue> itPropValue = pPropData->GetIterator();
    if (!ZT_CHECK_AS(itPropValue, "itPropValue.IsValid()")) return nullptr;
    for (KeltorPtr<CKeltorValue> lvValue = keltor::GetNext(itPropValue.get()); lvValue && !lvValue->IsEndOfIter();
         lvValue = keltor::GetNext(itPropValue.get())) {
      CZTObject* lvChild = KeltorCast<CZTObject>(lvValue.get());
      if (lvChild && lvChild->GetParent() == lvObject) {
        KeltorPtr<CZTObject> lvChildCopy = CopyObject(lvChild);
        if (!lvChildCopy) {
          zt_LogCreationFailed("lvChildCopy");
          return nullptr;
        }
        lvValue = lvChildCopy;
      }
      if (pDestPropData->IsVariable()) {
        if (!ZT_CHECK_AS(pDestPropData->AddIndexedValue(lvValue.get()) >= 0,
                         "pDestPropData->AddIndexedValue(lvValue.get()) >= 0"))
          return nullptr;
      } else if (!pDestPropData->SetValue(lvValue.get())) {
        zt_LogCallFailed("pDestPropData->SetValue(lvValue.get())");
        return nullptr;
      }
    }
  }
  OnObjectHandedOut(lvCopy.get());
  return lvCopy;
}

void CObjectManager::OnObjectHandedOut(CZTObject* lvObject) {
  const int32_t nObjectID = lvObject->GetObjectID();
  if (nObjectID < 0) return;
  if (static_cast<std::size_t>(nObjectID) >= m_vecHandedOut.size())
    m_vecHandedOut.resize(static_cast<std::size_t>(nObjectID) + 1);
  CHandedOut& rCounted = m_vecHandedOut[static_cast<std::size_t>(nObjectID)];
  // Seam: both counts move into the name spaces ("Objs" of the definition's, "ObjsFrom" of the
  // owning one) once name spaces keep them; the definition lock at unload reads "Objs".
  rCounted.bCounted = true;
  rCounted.nObjsModuleID = lvObject->GetObjDef()->GetModuleID();
  rCounted.nObjsFromModuleID = lvObject->GetFromModuleID().GetModuleIndex();
  ++m_mapNumObjects[rCounted.nObjsModuleID];
  ++m_mapNumObjectsFrom[rCounted.nObjsFromModuleID];
}

int32_t CObjectManager::GetNumObjects(int32_t nModuleID) const {
  auto it = m_mapNumObjects.find(nModuleID);
  return it == m_mapNumObjects.end() ? 0 : it->second;
}

int32_t CObjectManager::GetNumObjectsFrom(int32_t nModuleID) const {
  auto it = m_mapNumObjectsFrom.find(nModuleID);
  return it == m_mapNumObjectsFrom.end() ? 0 : it->second;
}

CModuleID CObjectManager::FindModuleID(int32_t nModuleID) const {
  std::vector<CNameSpace*> listModules;
  if (m_pModuleManager) m_pModuleManager->GetLoadedModules(listModules);
  for (CNameSpace* pNameSpace : listModules)
    if (pNameSpace && pNameSpace->m_nModuleID == nModuleID) return CModuleID(pNameSpace);
  return CModuleID();
}

void CObjectManager::OnObjectDestroy(CZTObject* lvObject) {
  if (!ZT_CHECK_NOT_NULL(m_pPool) || !ZT_CHECK_HANDED_IN(lvObject)) return;
  // Every path below ends in ForgetObject: the object's memory is freed right after this call, and
  // neither its slots' references nor a table entry naming it may outlive it.
  CKeltorPool* pObjectPool = lvObject->GetPool();
  if (!ZT_CHECK_AS(pObjectPool && pObjectPool->GetObjectManager() == this, "lvObject->GetObjectManager() == this") ||
      !ZT_CHECK_AS(m_objObjects.IsValidIndex(lvObject->GetObjectID()), "m_objObjects.IsValid(nObjectID)")) {
    ForgetObject(lvObject);
    return;
  }
  const int32_t nObjectID = lvObject->GetObjectID();
  // Seam: each replicator registered with the pool hears here that the object is gone
  // ("pReplicator->Objects().NotifyPropOwnerReleased(lvObject)"), once replicators track objects.
  CKVObjectDef* lvObjDef = lvObject->GetObjDef();
  const int32_t nDefModuleID = lvObjDef ? lvObjDef->GetModuleID() : -1;
  if (nDefModuleID < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to release object %d that had invalid name space %d.",
           nObjectID, nDefModuleID);
  } else if (!lvObject->GetFromModuleID().IsValid()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to release object %d that had invalid from name space %d.",
           nObjectID, lvObject->GetFromModuleID().GetModuleIndex());
  } else if (!GetObjectFactory(lvObjDef->GetClassID())) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "Couldn't find object factory for class %d in module %d while releasing object %d.",
           lvObjDef->GetClassID(), nDefModuleID, nObjectID);
  }
  ForgetObject(lvObject);
}

void CObjectManager::ForgetObject(CZTObject* lvObject) {
  lvObject->DestroyInternals();
  int32_t nObjectID = lvObject->GetObjectID();
  if (!m_objObjects.IsValidIndex(nObjectID) || m_objObjects.GetAt(nObjectID) != lvObject) {
    // Entered but never given its ID (a set-up refused at once): found by a search, on this
    // failure path only.
    nObjectID = -1;
    for (int32_t nIndex = 0; nIndex < m_objObjects.GetSize() && nObjectID < 0; ++nIndex)
      if (m_objObjects.IsValidIndex(nIndex) && m_objObjects.GetAt(nIndex) == lvObject) nObjectID = nIndex;
    if (nObjectID < 0) return;
  }
  if (static_cast<std::size_t>(nObjectID) < m_vecHandedOut.size()) {
    CHandedOut& rCounted = m_vecHandedOut[static_cast<std::size_t>(nObjectID)];
    if (rCounted.bCounted) {
      --m_mapNumObjects[rCounted.nObjsModuleID];
      --m_mapNumObjectsFrom[rCounted.nObjsFromModuleID];
      rCounted = CHandedOut();
    }
  }
  m_objObjects.Remove(nObjectID);
}
