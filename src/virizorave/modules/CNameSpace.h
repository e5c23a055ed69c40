// CNameSpace: one module loaded into one pool. The module manager creates it for a description
// and runs its load pipeline (imports, library binding, native items before and after the
// scripts, finishing); the name space then holds the module's imports, its definitions and the
// module value through which scripts reach its names.
//
//   CModuleID objID = CNameSpace::Create(spDesc, pPool, "", DONT_CARE, false, spDesc->GetModuleRef());
//   objID.GetNameSpace()->LoadNameSpace();
//
// References are counted per load state: CModuleID takes them. A module stays loaded while some
// holder keeps a reference taken after loading finished; a name space made by Create is deleted
// with its last reference. One constructed directly (tests, stand-ins) is owned by its maker.
//
//   int32_t nLoadState = -1;            // -1: the current load state
//   pNameSpace->AddRef(nLoadState);     // nLoadState now names the state the reference counts in
//   pNameSpace->Release(nLoadState);
#pragma once

#include <cstdint>
#include <vector>

#include "ztcommon/CZTString.h"

// -- load pipeline, imports and definitions --
#include <list>
#include <unordered_map>

#include "virizorave/modules/CModuleID.h"
#include "virizorave/modules/CModuleRef.h"
#include "virizorave/modules/ModuleSavePotential.h"

class CBlueprintObjectDef;
class CEnum;
class CKVModule;
class CKVObjectDef;
class CKVString;
class CModuleDesc;
class CModuleItems;
class CModuleManager;
class CNameSpaceNameTable;
class CObjectFactory;
class CObjectManager;
// -- end load pipeline --

// -- native types, GO types and the script step --
class CBlueprintScript;
class CGOType;
class CKVType;
// -- end native types, GO types and the script step --

// -- instantiation table --
#include <memory>

#include "virizorave/objects/CKVPropList.h"

class CInstTable;
// -- end instantiation table --

// -- templates --
class CKVObjectDesc;
class CKVTemplateRef;
class CTemplate;
class CTemplateTable;
// -- end templates --

class CKeltorPool;

class CNameSpace {
 public:
  static constexpr int32_t LOAD_STATE_START = 0;

  CNameSpace(CKeltorPool* pPool, int32_t nModuleID, const char* szName)
      : m_nModuleID(nModuleID), m_pPool(pPool), m_strName(szName ? szName : "") {}
  CNameSpace(const CNameSpace&) = delete;
  CNameSpace& operator=(const CNameSpace&) = delete;

  // False, changing nothing, when a count is broken or the state is out of range.
  bool AddRef(int32_t& rLoadState);
  bool Release(int32_t nLoadState);

  int32_t GetLoadState() const { return m_nLoadState; }
  void SetLoadState(int32_t nLoadState) { m_nLoadState = nLoadState; }
  int32_t GetTotalRefCount() const { return m_nTotalRefCount; }
  int32_t GetLoadRefCount(int32_t nLoadState) const;

  CKeltorPool* GetPool() const { return m_pPool; }
  const char* GetNameCStr() const { return m_strName.c_str(); }

  int32_t m_nModuleID;

  // -- replication: the module's version information, which peers compare as its signature --
  const char* GetVersionInfoCStr() const { return m_strVersionInfo.c_str(); }
  void SetVersionInfo(const char* szVersionInfo) { m_strVersionInfo = szVersionInfo ? szVersionInfo : ""; }

  // -- instantiation table: the module's named instances, and the module value whose properties
  // hold them (null until the module's value is made) --
  const std::shared_ptr<CInstTable>& GetInstTable() const { return m_spInstTable; }
  CKVPropList* GetModuleValue() const { return m_lvModule.get(); }
  void SetModuleValue(CKVPropList* lvModule) { m_lvModule = lvModule; }
  // -- end instantiation table --

  // -- load pipeline (CNameSpace_Load.cpp) --
  static constexpr int32_t LOAD_STATE_IMPORTS = 1;
  static constexpr int32_t LOAD_STATE_DLL = 2;
  static constexpr int32_t LOAD_STATE_PRE_SCRIPT_ITEMS = 3;
  static constexpr int32_t LOAD_STATE_KELTOR_SCRIPT = 4;
  static constexpr int32_t LOAD_STATE_POST_SCRIPT_ITEMS = 5;
  static constexpr int32_t LOAD_STATE_LOADED = 6;
  static constexpr int32_t LOAD_STATE_COUNT = 7;
  enum EStatus : int32_t { STATUS_IDLE = 0, STATUS_LOADED = 1, STATUS_LOADING = 2, STATUS_UNLOADING = 3 };

  // A new name space with a reserved module ID at LOAD_STATE_START; empty on failure.
  static CModuleID Create(std::shared_ptr<CModuleDesc> spDesc, CKeltorPool* pPool, const CZTString& strSavePath,
                          ModuleSavePotential eSavePotential, bool bMaintainObjectRefs,
                          const CModuleRef& rModuleRef);
  ~CNameSpace();

  // A failed step leaves the state reached and STATUS_LOADING; unloading undoes exactly the
  // steps that completed.
  bool LoadNameSpace();
  bool UnloadNameSpace();

  bool CheckIsReadyToLoad(int32_t nLoadState, bool& rbAlready);
  bool CheckIsReadyToUnload(int32_t nLoadState);
  bool LoadImports();
  void UnloadImports();
  bool LoadDLL();
  void UnloadDLL();
  bool LoadPreScriptItems();
  void UnloadPreScriptItems();
  // Reads the module's documents and processes what they define (CNameSpace_Scripts.cpp).
  bool LoadKeltorScript();
  void UnloadKeltorScript();
  bool LoadPostScriptItems();
  void UnloadPostScriptItems();
  bool FinishLoading();
  void StartUnloading();

  static CZTString LoadStateToString(int32_t nLoadState);
  CZTString GetLoadStateName() const { return LoadStateToString(m_nLoadState); }
  CKVModule* GetKeltorValue() const;
  CModuleItems* GetModuleItems() const;
  CObjectManager* GetObjectManager() const;
  CModuleManager* GetModuleManager() const;
  const std::shared_ptr<CModuleDesc>& GetDesc() const { return m_spDesc; }
  const CModuleRef& GetModuleRef() const { return m_objModuleRef; }
  CNameSpaceNameTable* GetNameTable(int32_t nIndex) const;
  int32_t GetStatus() const { return m_eStatus; }
  void SetStatus(int32_t eStatus) { m_eStatus = eStatus; }
  ModuleSavePotential GetSavePotential() const { return m_eSavePotential; }
  const CZTString& GetSavePath() const { return m_strSavePath; }
  bool IsLoaded() const { return m_nLoadState == LOAD_STATE_LOADED; }
  bool HasObjects() const { return m_nNumObjects > 0; }
  bool IsImported() const { return m_nNumImportedBy > 0; }
  bool IsLocked() const { return HasObjects() || IsImported(); }
  void SetSavedTime();
  int64_t GetLoadedTime() const { return m_timeLoaded; }
  int64_t GetSavedTime() const { return m_timeSaved; }
  void OutputDebugInfo(bool bListImports) const;

  // -- imports and qualified names (CNameSpace_Imports.cpp) --
  struct CNameSpaceImport {
    CNameSpace* m_pNameSpace = nullptr;
    CModuleID m_objModuleID;  // keeps the imported module loaded
    KeltorPtr<CKVString> m_lvStrAlias;
    bool m_bUsing = false;
  };
  bool AddImport(const CModuleID& objModuleID, CKVString* lvStrAlias, bool bUsing);
  // Imports are removed from the end only, so the indexes the maps keep stay valid.
  bool RemoveImport(int32_t nIndex);
  int32_t GetNumImports() const { return static_cast<int32_t>(m_vecImports.size()); }
  const CNameSpaceImport* GetImport(int32_t nIndex) const;
  int32_t GetImportIndex(int32_t nModuleID) const;
  int32_t GetImportModuleID(int32_t nIndex) const;
  CKVString* GetImportAlias(int32_t nIndex) const;
  bool IsImportUsing(int32_t nIndex) const;
  CNameSpace* GetImportNameSpace(int32_t nIndex) const;
  void IncImportedCount() { ++m_nNumImportedBy; }
  void DecImportedCount() { --m_nNumImportedBy; }
  int32_t GetNumImportedBy() const { return m_nNumImportedBy; }
  // "alias.name" gives the aliased name space and "name"; a plain name gives itself and null.
  KeltorPtr<CKVString> ProcessQualifiedName(CKVString* lvStrQualifiedName, CNameSpace*& rpNameSpace);
  // How this module must write a name of the owner module; null when it cannot.
  KeltorPtr<CKVString> MakeQualifiedName(const CModuleID& objModuleID, CKVString* lvStrName);

  // -- object definitions and their observers (CNameSpace_Defs.cpp) --
  class CObjectDefObserver {
   public:
    explicit CObjectDefObserver(KeltorPtr<CKVString> lvStrTypeName) : m_lvStrTypeName(std::move(lvStrTypeName)) {}
    virtual ~CObjectDefObserver() = default;
    virtual bool NotifyObjectDefAdded(CKVObjectDef* lvObjDef) = 0;
    virtual bool NotifyPropertiesProcessed(CKVObjectDef* lvObjDef) = 0;
    virtual bool NotifyObjectDefRemoved(CKVObjectDef* lvObjDef) = 0;
    CKVString* GetTypeName() const { return m_lvStrTypeName.get(); }

   private:
    KeltorPtr<CKVString> m_lvStrTypeName;
  };
  // A failure withdraws the definition completely.
  bool AddDefinition(std::shared_ptr<const CBlueprintObjectDef> spBlueprint);
  // Never stops half way: refusals are reported and the rest of the removal happens.
  bool RemoveDefinition(CKVObjectDef* lvObjDef);
  int32_t GetTypeID(CKVString* lvStrTypeName);
  CKVObjectDef* GetObjectDef(int32_t nNameSpaceTypeID);
  CKVObjectDef* GetObjectDef(CKVString* lvStrTypeName);
  int32_t GetDefTypeID(int32_t nNameSpaceTypeID) const;
  // The slot of a definition of this module; -1 for any other.
  int32_t GetNameSpaceTypeID(const CKVObjectDef* lvObjDef) const;
  int32_t GetNumDefinitions() const { return static_cast<int32_t>(m_mapTypeIDToSlot.size()); }
  KeltorPtr<CKVString> MakeQualifiedTypeName(int32_t nTypeID);
  KeltorPtr<CKVString> MakeQualifiedTypeName(CKVObjectDef* lvObjDef);
  bool RegisterDefObserver(const std::shared_ptr<CObjectDefObserver>& spObserver);
  bool UnregisterDefObserver(const std::shared_ptr<CObjectDefObserver>& spObserver);
  bool NotifyObserversObjectDefAdded(CKVObjectDef* lvObjDef);
  bool NotifyObserversPropertiesProcessed(CKVObjectDef* lvObjDef);
  bool NotifyObserversObjectDefRemoved(CKVObjectDef* lvObjDef);

  // -- native items (CNameSpace_Native.cpp). Seam: the smallest part of classes and enumerations
  // that the module items' load hooks need; value types and GO types join with those features. --
  bool LoadEnum(const std::shared_ptr<CEnum>& spEnum);
  bool AddClass(CObjectFactory* pFactory);
  bool RemoveClass(CObjectFactory* pFactory);
  // -- end load pipeline --

  // -- templates and object descriptions (CNameSpace_Templates.cpp). Names are plain ("name",
  // this module only) or qualified by an import alias ("alias.name"); using imports are not
  // searched. A name that is not filed is no error: false or null without a message. --
  const std::shared_ptr<CTemplateTable>& GetTemplateTable() const { return m_spTemplateTable; }
  bool HasTemplate(CKVObjectDef* lvBaseDef, CKVString* lvStrName);
  KeltorPtr<CKVTemplateRef> CreateTemplateRef(CKVObjectDef* lvBaseDef, CKVString* lvStrName);
  // The reference's template name as this module must write it.
  KeltorPtr<CKVString> MakeQualifiedTemplateName(CKVTemplateRef* lvTemplateRef);
  // This module's templates of the base, then each direct import's, in import order.
  bool GetAllTemplatesOfType(CKVObjectDef* lvBaseDef, std::vector<CTemplate*>& rVecTemplates);
  bool GetAllTemplateRefsOfType(CKVObjectDef* lvBaseDef, std::vector<KeltorPtr<CKVTemplateRef>>& rVecTemplateRefs);
  // Adds this module's own templates of the base to an indexed set value.
  bool GetTemplatesForModule(CKVObjectDef* lvBaseDef, CKeltorValue* lvList);
  // A template added to a loaded module holds the module by a reference that does not keep it
  // loaded, as the templates its documents declared do.
  bool AddTemplate(CTemplate* lvTemplate);
  bool RemoveTemplate(CTemplate* lvTemplate);
  // Not counted; null after a message.
  CKVObjectDesc* GetObjectDesc(CKVString* lvStrName);
  // -- end templates --

  // -- native types, GO types and the script step (CNameSpace_Native.cpp, CNameSpace_Scripts.cpp) --
  // Plain, "alias.name" or through the using imports; -1 when no module knows the name.
  int32_t GetClassID(CKVString* lvStrClassName);
  int32_t GetEnumID(CKVString* lvStrEnumName);
  std::shared_ptr<CEnum> GetEnum(CKVString* lvStrEnumName);
  bool AddKeltorType(CKVType* lvType);
  bool RemoveKeltorType(CKVType* lvType);
  CKVType* GetKeltorType(int32_t nNameSpaceTypeID);
  bool RegisterGOType(const std::shared_ptr<CGOType>& spGOType);
  bool UnregisterAllGOTypes();
  bool AppendAllGODefs(std::vector<CKVObjectDef*>& rVecGODefs);
  std::shared_ptr<CGOType> GetGOType(CKVString* lvStrTypeName) const;

  bool ProcessDefinitions();
  bool ProcessExpectations();
  bool CleanupDefinitions();
  // Called by the script element's parser while a document is read.
  bool ProcessScript(const std::shared_ptr<CBlueprintScript>& spScript);
  bool AddScriptProperties();
  int32_t GetNumScripts() const { return static_cast<int32_t>(m_vecScripts.size()); }
  // Seam until the query optimiser exists: what the script step runs to optimise a module's
  // queries (nothing when unset). Process-wide, like the optimiser it stands for.
  using PFOptimizeModule = bool (*)(CNameSpace* pNameSpace);
  static void SetModuleOptimizer(PFOptimizeModule pfOptimizeModule);
  // -- end native types, GO types and the script step --

 private:
  CKeltorPool* m_pPool;
  CZTString m_strName;
  int32_t m_nLoadState = LOAD_STATE_START;
  int32_t m_nTotalRefCount = 0;
  std::vector<int32_t> m_vecLoadRefCounts;
  CZTString m_strVersionInfo;  // replication

  // -- load pipeline --
  CNameSpace(const CModuleRef& rModuleRef, std::shared_ptr<CModuleDesc> spDesc, CKeltorPool* pPool,
             const CZTString& strSavePath, ModuleSavePotential eSavePotential, bool bMaintainObjectRefs);
  bool CreateVersionInformation();
  void DetachModuleValue();
  bool UnloadEnums();
  using ObserverList = std::list<std::shared_ptr<CObjectDefObserver>>;
  bool NotifyObservers(CKVObjectDef* lvObjDef, bool (CObjectDefObserver::*pfNotify)(CKVObjectDef*),
                       const char* szCheckExpr);

  bool m_bOwnedByReferences = false;  // made by Create: deleted with its last reference
  bool m_bModuleIDReserved = false;
  int32_t m_eStatus = STATUS_IDLE;
  int64_t m_timeLoaded = 0;  // 0: no time
  int64_t m_timeSaved = 0;
  CModuleRef m_objModuleRef;
  std::shared_ptr<CModuleDesc> m_spDesc;
  CZTString m_strSavePath;
  ModuleSavePotential m_eSavePotential = DONT_CARE;
  bool m_bMaintainObjectRefs = false;
  int32_t m_nNumObjects = 0;
  int32_t m_nNumObjectsFrom = 0;
  int32_t m_nNumImportedBy = 0;
  std::unordered_map<int32_t, int32_t> m_mapObjectIDs;
  CNameSpaceNameTable* m_arrNameTables[3] = {};  // owned
  std::vector<CNameSpaceImport> m_vecImports;
  std::unordered_map<KeltorPtr<CKVString>, int32_t, KeltorPtrIdentityHash> m_mapAliasToImport;
  std::unordered_map<int32_t, int32_t> m_mapModuleIDToImport;
  std::unordered_map<KeltorPtr<CKVString>, ObserverList, KeltorPtrIdentityHash> m_mapTypeNameToObserverList;
  // Definition slots: the slot index is the name-space type ID, the slot holds the type ID.
  std::vector<int32_t> m_vecDefTypeIDs;
  std::vector<int32_t> m_vecFreeDefSlots;  // freed slots, reused oldest first
  std::unordered_map<int32_t, int32_t> m_mapTypeIDToSlot;
  std::vector<int32_t> m_vecEnumIDs;  // enumerations this module loaded into the object manager
  std::unordered_map<CObjectFactory*, int32_t> m_mapClassIDs;
  // -- end load pipeline --

  // -- native types, GO types and the script step --
  // Logs under the caller's site, as the step's own lines.
  bool LoadDocument(const CZTString& strFile, bool bSkipObjectInstances, bool& rbMissing, const zt::LogSite& site);
  bool RunDefinitionPass(bool (CKVObjectDef::*pfPass)(), const char* szCallText);
  std::vector<KeltorPtr<CKVType>> m_vecKeltorTypes;  // index: name-space type ID; null: free
  std::vector<int32_t> m_vecFreeKeltorTypeIDs;        // reused oldest first
  std::unordered_map<KeltorPtr<CKVString>, std::shared_ptr<CGOType>, KeltorPtrIdentityHash> m_mapGOTypes;
  std::vector<KeltorPtr<CKeltorValue>> m_vecScripts;
  // The pool-wide error count when the running script step started: errors reported before it
  // belong to other loads.
  int32_t m_nScriptStepErrorBase = 0;
  // -- end native types, GO types and the script step --

  // -- instantiation table: declared last, so that the descriptions it holds, which count
  // references on this name space, are let go while the counts still exist --
  std::shared_ptr<CInstTable> MakeInstTable();
  KeltorPtr<CKVPropList> m_lvModule;
  std::shared_ptr<CInstTable> m_spInstTable = MakeInstTable();
  // -- end instantiation table --

  // -- templates: declared after the instantiation table, so that the templates, which count
  // references on this name space, go first --
  std::shared_ptr<CTemplateTable> MakeTemplateTable();
  std::shared_ptr<CTemplateTable> m_spTemplateTable = MakeTemplateTable();
  // -- end templates --
};
