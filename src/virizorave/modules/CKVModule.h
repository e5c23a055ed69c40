// CKVModule ("Module"): the value through which scripts reach one loaded module's names. A
// property list of the module's own entries (script properties, strings and format strings by
// dotted path, import aliases) whose prototype is the module imported by default or else the
// pool's builtins name space. "local" names the module itself.
//
//   KeltorPtr<CKVModule> lvModule = CKVModule::Create(pPool, pNameSpace, pPool->GetBuiltinsNameSpace());
//   lvModule->AddString("units.names.infantry", "Infantry");   // string tables "units", "names"
//
// The name space owns the value; the value keeps only a plain pointer back, which the name space
// clears when it unloads, after which the value still works as a property list.
#pragma once

#include <string>
#include <vector>

#include "virizorave/modules/CModuleID.h"
#include "virizorave/objects/CKVPropList.h"

class CNameSpace;
// -- templates --
class CKeltorArray;
class CKVObjectDef;
class CTemplate;
// -- end templates --

class CKVModule : public CTmplTypedValue<CKVModule, CKVPropList> {
 public:
  static constexpr int32_t kPropID_local = 0;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVModule> Create(CKeltorPool* lpObjPool, CNameSpace* lpObjNameSpace,
                                     CKeltorValue* lvPrototypeNameSpace);

  CZTString ToDebugString() const override;

  CNameSpace* GetNameSpace() const { return m_pNameSpace; }
  CModuleID GetModuleID() const { return CModuleID(m_pNameSpace); }
  const std::string& GetCopyHeader() const { return m_strCopyHeader; }
  // The name space lets go: the link goes and the own entries are emptied.
  void DetachFromNameSpace();

  // The last default import wins; only the prototype changes.
  bool SetUsingModule(CKVModule* lvModule);

  bool MayPropDispatchImpl(CKVString* lvPropName);
  CDispatcher* GetPropDispatcherImpl(CKVString* lvPropName, void* pvArg);
  bool HasPropValueImpl(CKVString* lvPropName);
  KeltorValuePtr GetPropValueImpl(CKVString* lvPropName);

  // Script properties are declared with the pool's null value first and set afterwards.
  bool AddInstancePropValue(CKVString* lvPropName, CKeltorValue* lvPropValue);
  bool SetInstancePropValue(CKVString* lvPropName, CKeltorValue* lvPropValue);

  // Files the value under a dotted path, making the string tables of the inner parts. Nothing
  // is undone on failure.
  bool AddString(const std::string& rStrPath, const std::string& rStrText);
  bool AddFormatString(const std::string& rStrPath, const std::string& rStrFormat);
  bool AddPathValue(const std::string& rStrPath, CKeltorValue* lvValue);

  // -- templates and object definitions: each fails, logged, once the name space has let go --
  bool AddTemplate(CTemplate* lvTemplate);
  bool RemoveTemplate(CTemplate* lvTemplate);
  // Adds this module's own templates of the base definition to an indexed set value.
  bool GetTemplatesForModule(CKeltorValue* rObjectsVec, CKVObjectDef* lvObjectTypeDef);
  // Appends each imported module not listed yet, in import order; with bRecurse their imports
  // too. A module already listed is not descended into, so import cycles end.
  bool GetModulesImported(std::vector<CKVModule*>& setModules, bool bRecurse);
  KeltorValuePtr BuiltinQuery_hasTemplate(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinQuery_getTemplateRef(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinQuery_getTemplate(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinQuery_getObjectDefs(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinQuery_getSubtypes(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinQuery_getAllTemplates(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinMethod_addTemplate(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinMethod_removeTemplate(const CKeltorArray& rArgs);
  // -- end templates --

 private:
  CNameSpace* m_pNameSpace = nullptr;
  // The clipboard header that marks object data copied from this module.
  std::string m_strCopyHeader = "xmlcpy";
};
