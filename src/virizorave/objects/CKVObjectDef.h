// CKVObjectDef ("ObjectType"): the definition of one object type of a module: its super type, the
// native class that makes its objects, its property definitions with ids that run on from the
// super type's (so an id means the same property in every derived type), and property aliases.
// The module's loader attaches a blueprint and drives every definition of the module through the
// stages, one stage for all of them before the next:
//
//   lvDef->SetHost(pHost, nModuleID);
//   lvDef->SetBlueprint(spBlueprint);
//   lvDef->ProcessBasics();              // 0 -> 1: super type, class, description
//   lvDef->ProcessProperties();          // 1 -> 2: property ids, property definitions, aliases
//   lvDef->ProcessClassExpectations();   // class tables of the native classes it implements
//   lvDef->ProcessPropertyDefinitions(); // 2 -> 3: keys
//   lvDef->ProcessDefaults();            // 3 -> 4
//
// A stage advances only while the host's error count is 0; content errors go to the host with the
// document as context.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CBlueprintObjectDef.h"

class CClassSpecTable;
class CDispatcher;
class CKeltorArray;
class CKeltorStream;
class CKVIndexedSet;
class CKVObjectDesc;
class CKVPropDef;
class CKVPropList;
class CKVString;
class CKVType;
class CZTObject;

// What a definition asks of the pool's object manager and its module's name space while it is
// processed: content errors and their count, type and class look-ups by name.
class CObjectDefHost : public CObjectDefTable {
 public:
  // Counts the error and reports it with the document name as context.
  virtual void ReportContentError(const char* szContext, const char* szMessage) = 0;
  virtual int32_t GetErrorCount() const = 0;
  // The type ID of that name in the module's name space, imports included; -1 for none.
  virtual int32_t LookupTypeID(int32_t nModuleID, CKVString* lvTypeName) const = 0;
  // The module a definition belongs to; -1 for none.
  virtual int32_t GetModuleOfType(int32_t nTypeID) const = 0;
  virtual int32_t GetDefaultClassID() const = 0;
  // -1 for an unknown class.
  virtual int32_t GetClassID(int32_t nModuleID, CKVString* lvClassName) const = 0;
};

class CKVObjectDef : public CTmplTypedValue<CKVObjectDef, CKeltorValue>, public CClassMemberTarget {
 public:
  enum EReplicationMode : int32_t { REPL_NONE = 0, REPL_ALWAYS = 1, REPL_QUERY = 2, REPL_NEVER = 3 };

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVObjectDef> Create(CKeltorPool* pPool);

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  // REQUIRES: the host outlives the definition's processing.
  void SetHost(CObjectDefHost* pHost, int32_t nModuleID) {
    m_pHost = pHost;
    m_nModuleID = nModuleID;
  }
  void SetTypeID(int32_t nTypeID) { m_nTypeID = nTypeID; }
  // Null clears the blueprint, the type name and the source.
  void SetBlueprint(std::shared_ptr<const CBlueprintObjectDef> spBlueprint);

  bool ProcessBasics();
  bool ProcessProperties();
  // Builds, once, the tables of the native classes the definition implements: its class's, when
  // this type is that class's expected implementation, and those it shares with its super type.
  bool ProcessClassExpectations();
  bool ProcessPropertyDefinitions();
  bool ProcessDefaults();
  bool ProcessReplicationRule();
  bool FinishProcessing();
  bool CleanupDefaults();
  bool CleanupPropertyDefinitions();
  bool CleanupProperties();
  bool CleanupBasics();
  // Releases everything the definition holds; stage, counts and mode keep their values.
  void OnRemovedFromObjectManager();

  bool AddPropertyDef(std::shared_ptr<const CBlueprintPropertyDef> spBlueprint);
  bool AddPropertyAlias(std::shared_ptr<const CBlueprintPropertyAlias> spBlueprint);
  // This definition or an ancestor has a property or alias of that (interned) name.
  bool InternalHasProperty(CKVString* lvName);
  // Not counted: the definition keeps them alive. Null when none has it; an ID outside the
  // definition's properties is refused without a message.
  CKVPropDef* GetPropDef(int32_t nPropID) const;
  CKVPropDef* GetPropDef(CKVString* lvName) const;
  // -1 after a message when the definition has no property that matches.
  int32_t FindPropertyIDForExpectation(const CExpectedProperty& rExpected);
  // The table of a native class the definition implements; null for any other class. Valid while
  // the definition is in the object manager.
  const CClassSpecTable* GetClassSpecTable(const CClassSpecification* pSpec) const;
  // The same table, shared: it stays valid for a holder after the definition lets go of it.
  std::shared_ptr<const CClassSpecTable> GetSharedClassSpecTable(const CClassSpecification* pSpec) const;
  // The property ID for an expected index of a class the definition implements; -1 after a message.
  int32_t GetPropertyID(const CClassSpecification* pSpec, int32_t nExpectedIndex) const;
  // The own mode, else the nearest ancestor's, else always.
  int32_t GetEffectiveReplicationMode() const;
  // Query replication rules: the rule's query, or the super definition's while this one has no rule.
  CKeltorValue* GetReplicationQuery() const;

  // -- creating objects and definition look-ups --
  // Applies the chain, root definition first, to a freshly set-up object: each level's key
  // indices, then its defaults.
  bool PopulateObject(CZTObject* lvObject);
  // New values listing every property definition in ID order, aliases left out.
  KeltorPtr<CKVIndexedSet> GetPropSet();
  KeltorPtr<CKVPropList> GetPropDefs();
  // The default the nearest definition gives the property; from the defaults stage on.
  KeltorPtr<CKeltorValue> GetDefaultValue(int32_t nPropID);
  // This definition or an ancestor is that type; from the properties stage on.
  bool IsDerivedFrom(int32_t nTypeID) const;
  bool IsDerivedFrom(CKVString* lvStrType) const;
  bool IsDerivedFrom(const CKVObjectDef* lvObjDef) const;
  // The write side of the definition's own values (read through the script type).
  bool SetPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool AddPropValueImpl(CKVString* lvPropName, CKeltorValue* lvValue);
  bool RemovePropValueImpl(CKVString* lvPropName);
  KeltorValuePtr IterPropNamesImpl();
  KeltorValuePtr IterPropValuesImpl();
  KeltorValuePtr IterPropItemsImpl();
  // A definition's values are never dispatched as messages.
  bool MayPropDispatchImpl(CKVString*) { return false; }
  CDispatcher* GetPropDispatcherImpl(CKVString*, void*) { return nullptr; }

  // CClassMemberTarget.
  CKeltorPool* GetPool() const override { return CKeltorValue::GetPool(); }
  bool AddBuiltinProperty(CKVString* lvName, CKeltorValue* lvValue) override;
  bool AddDefProperty(CKVString* lvName, CKeltorValue* lvValue) override;

  CKVString* GetTypeName() const { return m_lvTypeName.get(); }
  const char* GetNameCStr() const;
  int32_t GetTypeID() const { return m_nTypeID; }
  int32_t GetModuleID() const { return m_nModuleID; }
  CKVObjectDef* GetSuperTypeDef() const { return m_lvSuperTypeDef.get(); }
  int32_t GetClassID() const { return m_nClassID; }
  int32_t GetNumProps() const { return m_nNumProps; }
  int32_t GetFirstPropID() const { return m_nFirstPropID; }
  int32_t GetProcessStage() const { return m_nProcessStage; }
  CKVString* GetDesc() const { return m_lvDesc.get(); }
  bool IsTemplateBase() const { return m_bTemplateBase; }
  // The nearest definition, this one included, that is marked as a template base; null for none.
  CKVObjectDef* GetFirstBaseDef();
  CKVPropList* GetPropListOfPropDefs() const { return m_lvPropListOfPropDefs.get(); }
  CKVPropList* GetPropList() const { return m_lvPropList.get(); }
  CKeltorValue* GetBuiltinProperty(CKVString* lvName) const;
  CObjectDefHost* GetHost() const { return m_pHost; }
  const CBlueprintObjectDef* GetBlueprint() const { return m_spBlueprint.get(); }
  // -- default descriptions --
  // Made by ProcessDefaults when the blueprint has a default object; null otherwise.
  CKVObjectDesc* GetDefaultDesc() const;

  // -- definition as a script value --
  // Restrictable: a definition meets a definition it derives from (itself included).
  static KeltorValuePtr GetDefaultRestrictionTypeImpl(CKeltorPool* pPool);
  bool MeetsRestrictionImpl(CKeltorValue* lvRestriction);
  // AsymmetricStreaming: by reference (module and type ID), never by content.
  bool WriteToStreamImpl(CKeltorStream& rStream);
  static KeltorValuePtr ReadFromStreamImpl(CKeltorStream& rStream);
  // The pool's true or false value; the argument's failure value when it is not one definition.
  KeltorValuePtr BuiltinQuery_isDerivedFrom(const CKeltorArray& rArgs);
  // -- end of definition as a script value

 private:
  struct CIdentityHash {
    std::size_t operator()(const CKVString* p) const { return std::hash<const void*>()(p); }
  };

  bool ProcessPropertiesSteps(int32_t nDepth);
  // This type as the expected implementation of the class: checks it and builds its table. Reports
  // under the caller's site: the checks are steps of ProcessClassExpectations.
  bool BindClassSpecification(CClassSpecification* pSpec, const zt::LogSite& site = zt::LogSite());
  void ReleasePropertyDefs();
  bool ErrorCountIsZero() const;
  bool SameModule(const CKVObjectDef* lvOther) const;
  void ContentError(const char* szFormat, ...) const __attribute__((format(printf, 2, 3)));

  KeltorPtr<CKVPropList> m_lvPropListOfPropDefs;
  KeltorPtr<CKVString> m_lvTypeName;
  int32_t m_nTypeID = -1;
  int32_t m_nModuleID = -1;
  KeltorPtr<CKVObjectDef> m_lvSuperTypeDef;
  int32_t m_nClassID = -1;
  int32_t m_nNumProps = 0;
  int32_t m_nFirstPropID = 0;
  int32_t m_nProcessStage = 0;
  KeltorPtr<CKVString> m_lvDesc;
  std::vector<KeltorPtr<CKVPropDef>> m_vecPropDefs;
  KeltorPtr<CKVString> m_lvSourceFile;
  std::shared_ptr<const CBlueprintObjectDef> m_spBlueprint;
  // The table of the class this type is the expected implementation of.
  std::shared_ptr<CClassSpecTable> m_spLocalClassSpecTable;
  // Every class the type implements: the local table and the super type's entries. Shared, so a
  // derived definition's entries stay valid whatever order the definitions are removed in.
  std::unordered_map<const CClassSpecification*, std::shared_ptr<CClassSpecTable>> m_mapClassSpecTables;
  int32_t m_nReplicationMode = REPL_NONE;
  // Query parser: the query of a rule written as a query literal.
  KeltorPtr<CKeltorValue> m_lvReplicationQuery;
  struct CBuiltinEntry {
    KeltorPtr<CKVString> lvName;  // keeps the key's interned string alive
    KeltorPtr<CKeltorValue> lvValue;
  };
  std::unordered_map<CKVString*, CBuiltinEntry, CIdentityHash> m_mapBuiltinProperties;
  KeltorPtr<CKVPropList> m_lvPropList;
  bool m_bTemplateBase = false;
  bool m_bClassExpectationsProcessed = false;
  // Set while ProcessBasics runs, so that a loop of super types is found instead of followed.
  bool m_bInBasics = false;
  CObjectDefHost* m_pHost = nullptr;
  // -- default descriptions --
  bool ProcessDefaultDesc();
  bool PopulateFromDefaultDesc(CZTObject* lvObject);
  KeltorPtr<CKeltorValue> m_lvDefaultDesc;
};

// -- definition as a script value: the accessor of the builtin property "name" --
KeltorValuePtr CKVObjectDef_GetName(CKeltorPool* pPool, CKeltorValue* lvSelf);
