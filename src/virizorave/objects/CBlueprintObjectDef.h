// CBlueprintObjectDef: one "objectDef" element of a module document as the document states it. The
// element's parser makes it from the attributes and fills it as the children arrive; the object
// definition (CKVObjectDef) reads it later, stage by stage.
//
//   auto spBlueprint = CBlueprintObjectDef::Create(lvResourceName, lvType, lvSuperType, lvClass,
//                                                  /*bTemplateBase=*/false, nullptr);
//   spBlueprint->AddPropertyDef(spPropertyDef);          // "propertyDef", document order
//   spBlueprint->AddPropertyAlias(spPropertyAlias);      // "propertyAlias"
//   spBlueprint->SetReplicationRule(lvRule, nLine, nColumn);   // at most one "replicationRule"
//
// The values are pool values: release the blueprint before its pool is cleaned up.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/objects/CBlueprintPropertyAlias.h"
#include "virizorave/objects/CBlueprintPropertyDef.h"

class CBlueprintObject;
class CKeltorPool;
class CKVString;

class CBlueprintObjectDef {
 public:
  // Each non-null value gets a counted reference. The super type, class and description may be
  // null (attribute absent).
  static std::shared_ptr<CBlueprintObjectDef> Create(CKVString* lvResourceName, CKVString* lvTypeName,
                                                     CKVString* lvSuperTypeName, CKVString* lvClassName,
                                                     bool bTemplateBase, CKVString* lvDesc);
  CBlueprintObjectDef();
  virtual ~CBlueprintObjectDef();
  CBlueprintObjectDef(const CBlueprintObjectDef&) = delete;
  CBlueprintObjectDef& operator=(const CBlueprintObjectDef&) = delete;

  // Both append in document order; false for null.
  bool AddPropertyDef(std::shared_ptr<CBlueprintPropertyDef> spPropertyDef);
  bool AddPropertyAlias(std::shared_ptr<CBlueprintPropertyAlias> spPropertyAlias);
  // Refuses a null rule and a second rule; the first one stays.
  bool SetReplicationRule(CKVString* lvStrReplicationRule, int32_t nLine, int32_t nColumn);

  CKVString* GetResourceName() const { return m_lvResourceName.get(); }
  CKVString* GetTypeName() const { return m_lvTypeName.get(); }
  CKVString* GetSuperTypeName() const { return m_lvSuperTypeName.get(); }
  CKVString* GetClassName() const { return m_lvClassName.get(); }
  bool IsTemplateBase() const { return m_bTemplateBase; }
  CKVString* GetDesc() const { return m_lvDesc.get(); }
  // Null, and line and column -1, until set.
  CKVString* GetReplicationRule() const { return m_lvReplicationRule.get(); }
  int32_t GetReplicationRuleLine() const { return m_nReplicationRuleLine; }
  int32_t GetReplicationRuleColumn() const { return m_nReplicationRuleColumn; }

  int32_t GetNumPropertyDefs() const { return static_cast<int32_t>(m_vecPropertyDefs.size()); }
  int32_t GetNumPropertyAliases() const { return static_cast<int32_t>(m_vecPropertyAliases.size()); }
  // Null for an index outside the list.
  std::shared_ptr<CBlueprintPropertyDef> GetPropertyDef(int32_t nIndex) const;
  std::shared_ptr<CBlueprintPropertyAlias> GetPropertyAlias(int32_t nIndex) const;

  // -- the default object --
  // The blueprint the element's object content is read into, made on the first request and kept;
  // null after a message when it cannot be made (the next request tries again).
  CBlueprintObject* GetDefaultObject(CKeltorPool* pPool);
  // Null while nothing has asked for one: the definition then has no defaults to describe.
  CBlueprintObject* GetHeldDefaultObject() const { return m_lvDefaultObject.get(); }

 private:
  KeltorPtr<CKVString> m_lvResourceName;
  KeltorPtr<CKVString> m_lvTypeName;
  KeltorPtr<CKVString> m_lvSuperTypeName;
  KeltorPtr<CKVString> m_lvClassName;
  bool m_bTemplateBase = false;
  KeltorPtr<CKVString> m_lvDesc;
  KeltorPtr<CKVString> m_lvReplicationRule;
  int32_t m_nReplicationRuleLine = -1;
  int32_t m_nReplicationRuleColumn = -1;
  std::vector<std::shared_ptr<CBlueprintPropertyDef>> m_vecPropertyDefs;
  std::vector<std::shared_ptr<CBlueprintPropertyAlias>> m_vecPropertyAliases;
  // -- the default object --
  KeltorPtr<CBlueprintObject> m_lvDefaultObject;
};
