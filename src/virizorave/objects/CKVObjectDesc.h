// CKVObjectDesc ("ObjectDesc"): the processed form of one object of a module: for each property its
// definition is given a value for, that value (a second value makes the entry a CKVIndexedList of
// all of them, in the order given), child descriptions, scripts and prototype descriptions. It is a
// map keyed by property definitions, made once from a blueprint and then only read, any number of
// times, to populate objects:
//
//   KeltorPtr<CKVObjectDesc> lvDesc = CKVObjectDesc::Create(pPool, lvDef, objModuleID, 1, 0);
//   lvDesc->Process(lvBlueprint.get(), nullptr);               // texts become values
//   pObjectManager->CreateObject(lvDesc.get(), lvScope, nullptr, lvRefMap);   // populates
//
// Content errors go to the object manager's error handler with the description's source as context;
// what was added before a failure stays in the description, and its caller drops it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "virizorave/containers/CKVMap.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/modules/CModuleID.h"

class CBlueprintObject;
class CKVKOTIndex;
class CKVObjectDef;
class CKVObjectRefMap;
class CKVPropDef;
class CKVString;
class CKVType;
class CParseContext;
class CZTObject;
class PropData;

class CQueryOptimizer;

class CKVObjectDesc : public CTmplTypedValue<CKVObjectDesc, CKVMap> {
 public:
  // The origin of a definition's defaults; every other description has origin 1.
  static constexpr int32_t ORIGIN_DEFINITION = 0;
  static constexpr int32_t ORIGIN_DESCRIPTION = 1;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // An empty description of the definition, or null.
  static KeltorPtr<CKVObjectDesc> Create(CKeltorPool* pPool, CKVObjectDef* lvObjectDef, const CModuleID& rObjModule,
                                         int32_t eOrigin, int32_t eOverrideBehavior);

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  // -- processing from a blueprint --
  // lvVariableNameSpace null: the module's variable scope.
  bool Process(CBlueprintObject* pBlueprint, CKeltorValue* lvVariableNameSpace);
  bool ProcessPrototypes(CBlueprintObject* pBlueprint);
  bool ProcessProperties(CBlueprintObject* pBlueprint, CKeltorValue* lvVariableNameSpace);
  bool ProcessChildObjects(CBlueprintObject* pBlueprint, CKeltorValue* lvVariableNameSpace,
                           CKeltorValue* lvChildVariableNameSpace);
  bool ProcessChildObject(CBlueprintObject* pBlueprint, CBlueprintObject* spChildBlueprint,
                          CKeltorValue* lvVariableNameSpace, CKeltorValue* lvChildVariableNameSpace);
  bool AddScript(CKeltorValue* lvScript);
  // A second value for the same property turns the entry into a list of both.
  bool AddPropertyValue(CKVString* lvPropName, CKeltorValue* lvValue);

  // -- reading --
  bool HasPropertyValue(CKVString* lvPropName);
  CKVPropDef* GetPropDef(CKVString* lvPropName);
  int32_t GetTypeID();
  // The single value, or the last of a list; null when none is given.
  KeltorPtr<CKeltorValue> GetLastPropValue(CKVString* lvPropName);
  // What the description describes, for messages about the blueprint being processed.
  CZTString GetDebugString(CBlueprintObject* pBlueprint);

  // -- populating objects --
  // Registers the object under the ID string, then applies the prototypes, the own values (child
  // objects depth first) and the scripts. Nothing applied is undone on failure.
  bool PopulateObject(CZTObject* lvObject, CKeltorValue* lvVarNameSpace, CKVObjectRefMap* lvRefMap);
  bool PopulateProperty(CZTObject* lvObject, CKeltorValue* lvVarNameSpace, PropData* pPropData,
                        CKeltorValue* lvValue, CKVObjectRefMap* lvRefMap);
  // An existing child is populated in place ("default", "extend") or a new one is made and stored.
  bool PopulatePropertyFromObjectDesc(CZTObject* lvObject, CKeltorValue* lvVarNameSpace, PropData* pPropData,
                                      CKVObjectDesc* lvObjectDesc, CKVObjectRefMap* lvRefMap);
  bool PopulateScriptProperties(CZTObject* lvObject, CKeltorValue* lvVarNameSpace);

  CKVObjectDef* GetObjectDef() const { return m_lvObjectDef.get(); }
  CKVString* GetSource() const { return m_lvSource.get(); }
  const CModuleID& GetModuleID() const { return m_objModuleID; }
  int32_t GetOrigin() const { return m_eOrigin; }
  int32_t GetOverrideBehavior() const { return m_eOverrideBehavior; }
  CKVString* GetStrID() const { return m_lvStrID.get(); }
  int32_t GetNumPrototypes() const { return m_pVecPrototypes ? static_cast<int32_t>(m_pVecPrototypes->size()) : 0; }
  int32_t GetNumScripts() const { return m_pVecScripts ? static_cast<int32_t>(m_pVecScripts->size()) : 0; }
  CKeltorValue* GetScript(int32_t nIndex) const;

  // The definition a type name denotes in the module; null after a message. Name spaces do not
  // keep name tables yet, so the object manager's tables answer.
  static CKVObjectDef* FindObjectDef(const CModuleID& rObjModule, CKVString* lvTypeName);

  // -- query optimisation (CKVObjectDesc_Optimize.cpp) --
  // Optimises the queries of the scripts in place and replaces stored values by their optimised
  // forms (a constant query by its value); child descriptions see the definition as "def". The
  // optimiser may be null while none exists.
  bool OptimizeQueries(CQueryOptimizer* pOptimizer, CKeltorValue* lvVarNameSpace);
  // The value to store in place of lvPropValue (possibly itself); null on failure.
  KeltorPtr<CKeltorValue> OptimizePropValue(CQueryOptimizer* pOptimizer, CKeltorValue* lvPropValue,
                                            CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace,
                                            CKeltorValue* lvVarNameSpaceForChildren);

 private:
  // The module's variable scope: the default for Process and PopulateObject.
  CKeltorValue* GetModuleVariableScope() const;
  // Null after the parse error was reported; lvSource iterates the texts.
  KeltorPtr<CKeltorValue> ParseQueryExpr(CKeltorValue* lvSource, const CParseContext& rContext);
  bool ProcessScripts(CBlueprintObject* pBlueprint, CKeltorValue* lvVariableNameSpace);
  CParseContext MakeParseContext(CKVString* lvResourceName, int32_t nLine, int32_t nColumn,
                                 CKeltorValue* lvRestriction, CKeltorValue* lvVariableNameSpace) const;
  bool PopulateOwnValues(CZTObject* lvObject, CKeltorValue* lvVarNameSpace, CKVObjectRefMap* lvRefMap);

  KeltorPtr<CKVObjectDef> m_lvObjectDef;
  KeltorPtr<CKVString> m_lvSource;
  CModuleID m_objModuleID;
  int32_t m_eOrigin = 4;
  int32_t m_eOverrideBehavior = 0;
  KeltorPtr<CKVString> m_lvStrID;
  std::unique_ptr<std::vector<KeltorPtr<CKVObjectDesc>>> m_pVecPrototypes;
  std::unique_ptr<std::vector<KeltorPtr<CKeltorValue>>> m_pVecScripts;
};
