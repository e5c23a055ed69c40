// CObjectManager: one per pool, the registry of what the pool can instantiate. Class factories,
// native enumerations and object definitions are held in index tables, so class IDs, enum IDs and
// type IDs are small integers, stable while their entry lives and reused oldest first after it goes.
//
//   int32_t nClassID = pObjectManager->AddClass(pFactory);   // the manager takes one reference
//   CObjectFactory* pSame = pObjectManager->GetObjectFactory(nClassID);
//   pObjectManager->RemoveClass(nClassID);                   // and drops it again
//
// The pool makes it after the module manager (InitManagers), calls Init, calls Cleanup early in
// its own clean-up and deletes it before the module manager. Everything runs on the pool's thread;
// there is no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "virizorave/core/CListSet.h"
#include "virizorave/core/KeltorPtr.h"
#include "virizorave/modules/CModuleID.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "ztcommon/CZTString.h"

class CClassSpecification;
class CEnum;
class CKeltorPool;
class CKVObjectDesc;
class CKVObjectRefMap;
class CKeltorStream;
class CKVString;
class CModuleManager;
class CObjectErrorHandler;
class CObjectFactory;
class CZTObject;

class CObjectManager final : public CObjectDefHost {
 public:
  CObjectManager(CKeltorPool* pPool, CModuleManager* pModuleManager, const CZTString& rStrBasePath,
                 const CZTString& rStrSystemPath, const CZTString& rStrSchemaPath, const CZTString& rStrBinDir);
  ~CObjectManager() override;
  CObjectManager(const CObjectManager&) = delete;
  CObjectManager& operator=(const CObjectManager&) = delete;

  bool Init();
  void Cleanup();

  // Live objects by object ID; the table holds no reference. GetObjectA reports an ID that names
  // none, IsValidObjectID does not.
  bool IsValidObjectID(int32_t nObjectID) const { return m_objObjects.IsValidIndex(nObjectID); }
  CZTObject* GetObjectA(int32_t nObjectID) const;
  // Enters a new object and answers its object ID: the oldest freed ID first, else the next one.
  int32_t AddObject(CZTObject* lvObject);
  // The object's last reference is gone: its slots are torn down and its ID is freed, whatever
  // else is reported on the way, so that no entry outlives the object.
  void OnObjectDestroy(CZTObject* lvObject);

  // -- creation, copying and destruction --
  // The factory's new object, entered under a fresh object ID and set up with empty slots; null
  // after a message. A failure after the entry drops the object, which gives the ID back.
  KeltorPtr<CZTObject> CreateObjectInternal(const CModuleID& objFromModuleID, CObjectFactory* pFactory,
                                            CKVObjectDef* lvObjDef, CKeltorValue* lvVarNameSpace, bool bReplicant);
  // A new object of the definition, owned by the module and populated from the definition chain.
  KeltorPtr<CZTObject> CreateObject(const CModuleID& objModuleID, CKVObjectDef* lvObjectDef);
  // -- objects from descriptions --
  // A new object of lvObjDef (null: the description's own), owned by the description's module,
  // populated from the definition chain and then from the description.
  KeltorPtr<CZTObject> CreateObject(CKVObjectDesc* lvObjectDesc, CKeltorValue* lvVarNameSpace, CKVObjectDef* lvObjDef,
                                    CKVObjectRefMap* lvRefMap);
  // A new object of the definition bound to the native class in this pool; an invalid module ID
  // stands for the definition's own module.
  KeltorPtr<CZTObject> CreateObject(const CModuleID& objModuleID, const CClassSpecification* pClassSpec);
  // A new object of the same definition and module whose slots receive the source's values in
  // property-ID order: children the source owns are copied, every other value is shared.
  KeltorPtr<CZTObject> CopyObject(CZTObject* lvObject);
  // Live objects handed out: "Objs" by the module of their definition, "ObjsFrom" by their owning
  // module. Kept here until name spaces keep their own counts; "Objs" above 0 locks the module's
  // definitions.
  int32_t GetNumObjects(int32_t nModuleID) const;
  int32_t GetNumObjectsFrom(int32_t nModuleID) const;

  // Object definitions by type ID; null or false, without a message, for an ID that names none.
  bool IsValidTypeID(int32_t nTypeID) const override;
  CKVObjectDef* GetObjectDef(int32_t nTypeID) const override;
  // -- templates: the bound of the type IDs, for walking every definition --
  int32_t GetObjectDefTableSize() const { return m_objDefinitions.GetSize(); }
  // A new, empty definition entered under a fresh type ID; the table holds one reference and the
  // definition reports its content errors here.
  KeltorPtr<CKVObjectDef> AddObjectDef();
  // Refused unless the definition is the one entered under its type ID.
  bool RemoveObjectDef(CKVObjectDef* lvObjDef);

  // Class factories by class ID. AddClass answers -1 for a null factory.
  int32_t AddClass(CObjectFactory* pFactory);
  bool RemoveClass(int32_t nClassID);
  CObjectFactory* GetObjectFactory(int32_t nClassID) const;
  // Empty for an ID that names no factory.
  const char* GetFactoryName(int32_t nClassID) const;
  // -1 until a default factory is added, and again once it is removed.
  int32_t GetDefaultClassID() const override { return m_nDefaultClassID; }
  // The factory of the definition's class; null, with a message, when none is entered under it.
  CObjectFactory* GetObjectFactoryInternal(CKVObjectDef* lvObjDef) const;

  // Native enumerations by enum ID. RemoveEnum trusts its caller to hand a valid ID.
  int32_t AddEnum(std::shared_ptr<CEnum> spEnum);
  void RemoveEnum(int32_t nEnumID);
  std::shared_ptr<CEnum> GetEnum(int32_t nEnumID) const;
  bool IsValidEnumID(int32_t nEnumID) const { return m_objEnums.IsValidIndex(nEnumID); }

  CObjectErrorHandler* GetErrorHandler() const { return m_pErrorHandler; }
  // Reports one error, kind "Error", from the file (may be null), without line or column.
  void GenerateError(CKVString* lvFile, const char* szFormat, ...) __attribute__((format(printf, 3, 4)));

  // CObjectDefHost. Until name spaces keep their own name tables, names are looked up in the
  // manager's tables: a type name among the definitions (the asking module's own first), a class
  // name among the factories.
  void ReportContentError(const char* szContext, const char* szMessage) override;
  int32_t GetErrorCount() const override;
  int32_t LookupTypeID(int32_t nModuleID, CKVString* lvTypeName) const override;
  int32_t GetModuleOfType(int32_t nTypeID) const override;
  int32_t GetClassID(int32_t nModuleID, CKVString* lvClassName) const override;

  // -- object streaming (CObjectManager_Streaming.cpp) --
  // One object record: the owning module ID, the definition, then every slot in property-ID
  // order; no count or terminator, the reader takes the slot count from the definition it read.
  bool WriteObjectToStream(CKeltorStream* pStream, CZTObject* lvObject);
  // A new object of the record's definition, marked read from a stream and not populated from
  // its definition; null when any part of the record fails.
  KeltorPtr<CZTObject> ReadObjectFromStream(CKeltorStream* pStream);

  CKeltorPool* GetPool() const { return m_pPool; }
  CModuleManager* GetModuleManager() const { return m_pModuleManager; }
  const CZTString& GetSystemPath() const { return m_strSystemPath; }
  const CModuleID& GetCoreModuleID() const { return m_objCoreModuleID; }

 private:
  CKeltorPool* m_pPool;
  CZTString m_strBasePath;
  CZTString m_strSystemPath;
  CZTString m_strSchemaPath;
  CZTString m_strBinDir;
  CModuleManager* m_pModuleManager;
  CListSet<std::shared_ptr<CEnum>> m_objEnums{nullptr, 16};
  // One reference per entry.
  CListSet<CKVObjectDef*> m_objDefinitions{nullptr, 128};
  // One CRefObject reference per entry.
  CListSet<CObjectFactory*> m_objClassFactories{nullptr, 16};
  int32_t m_nDefaultClassID = -1;
  // An object leaves the table when its last reference goes, so the table holds none.
  CListSet<CZTObject*> m_objObjects{nullptr, 256};
  // -- creation, copying and destruction --
  // What a handed-out object was counted under, so its release takes off exactly that.
  struct CHandedOut {
    bool bCounted = false;
    int32_t nObjsModuleID = -1;
    int32_t nObjsFromModuleID = -1;
  };
  void OnObjectHandedOut(CZTObject* lvObject);
  void ForgetObject(CZTObject* lvObject);
  CModuleID FindModuleID(int32_t nModuleID) const;
  std::vector<CHandedOut> m_vecHandedOut;
  std::unordered_map<int32_t, int32_t> m_mapNumObjects;
  std::unordered_map<int32_t, int32_t> m_mapNumObjectsFrom;
  CObjectErrorHandler* m_pErrorHandler = nullptr;
  CObjectErrorHandler* m_pOwnedErrorHandler = nullptr;
  CModuleID m_objCoreModuleID;
};
