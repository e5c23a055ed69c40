// CBlueprintObject ("BlueprintObject"): one object as a document states it, nothing resolved yet:
// the texts of its element, nested objects, property values, scripts and prototype names, with the
// document's name and the element's position. The element parsers fill it while they read; only
// BuildObjectDesc turns it into something usable, an object description of a module.
//
//   KeltorPtr<CBlueprintObject> lvBlueprint = CBlueprintObject::Create(
//       pPool, lvDoc, lvType, CBlueprintObject::NAME_MODULE_OBJECT, lvName, lvID,
//       CBlueprintObject::CONSTRUCT_NONE, nullptr, 1, 1, CBlueprintObject::OVERRIDE_DEFAULT);
//   lvBlueprint->AddProperty(lvDoc, lvPropName, lvValueText, nLine, nColumn);   // a literal value
//   KeltorPtr<CKVObjectDesc> lvDesc = lvBlueprint->BuildObjectDesc(objModuleID);
//
// Property and script blueprints are shared (their counts are atomic); everything else belongs to
// the pool's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVObjectDesc;
class CKVString;
class CKVType;
class CModuleID;

// One "property" element.
class CBlueprintProperty {
 public:
  enum EKind : int32_t { KIND_QUERY = 0, KIND_VALUE = 1, KIND_REFERENCE = 2 };

  // lvQuerySource is any value whose iteration yields the query's source texts; null unless the
  // kind is a query.
  CBlueprintProperty(CKVString* lvResourceName, CKVString* lvName, int32_t eKind, CKVString* lvValueText,
                     CKeltorValue* lvQuerySource, int32_t nLine, int32_t nColumn);
  virtual ~CBlueprintProperty();
  CBlueprintProperty(const CBlueprintProperty&) = delete;
  CBlueprintProperty& operator=(const CBlueprintProperty&) = delete;

  CKVString* GetResourceName() const { return m_lvResourceName.get(); }
  CKVString* GetName() const { return m_lvName.get(); }
  int32_t GetKind() const { return m_eKind; }
  CKVString* GetValueText() const { return m_lvValueText.get(); }
  CKeltorValue* GetQuerySource() const { return m_lvQuerySource.get(); }
  int32_t GetLine() const { return m_nLine; }
  int32_t GetColumn() const { return m_nColumn; }

 private:
  KeltorPtr<CKVString> m_lvResourceName;
  KeltorPtr<CKVString> m_lvName;
  int32_t m_eKind;
  KeltorPtr<CKVString> m_lvValueText;
  KeltorPtr<CKeltorValue> m_lvQuerySource;
  int32_t m_nLine;
  int32_t m_nColumn;
};

// One "script" element.
class CBlueprintScript {
 public:
  CBlueprintScript(CKVString* lvTypeName, CKeltorValue* lvSource, CKVString* lvResourceName, int32_t nLine,
                   int32_t nColumn);
  virtual ~CBlueprintScript();
  CBlueprintScript(const CBlueprintScript&) = delete;
  CBlueprintScript& operator=(const CBlueprintScript&) = delete;

  CKVString* GetTypeName() const { return m_lvTypeName.get(); }
  CKeltorValue* GetSource() const { return m_lvSource.get(); }
  CKVString* GetResourceName() const { return m_lvResourceName.get(); }
  int32_t GetLine() const { return m_nLine; }
  int32_t GetColumn() const { return m_nColumn; }

 private:
  KeltorPtr<CKVString> m_lvTypeName;
  KeltorPtr<CKeltorValue> m_lvSource;
  KeltorPtr<CKVString> m_lvResourceName;
  int32_t m_nLine;
  int32_t m_nColumn;
};

class CBlueprintObject : public CTmplTypedValue<CBlueprintObject, CKeltorValue> {
 public:
  // What the name means.
  enum ENameKind : int32_t { NAME_NONE = 0, NAME_TEMPLATE = 1, NAME_PARENT_PROPERTY = 2, NAME_MODULE_OBJECT = 3 };
  // The one construct attribute an element may carry; its text is a query.
  enum EConstruct : int32_t { CONSTRUCT_NONE = 0, CONSTRUCT_TIED_TO = 1, CONSTRUCT_EXISTS_WHILE = 2,
                              CONSTRUCT_SUB_TYPE_FROM = 3 };
  // "overrideBehavior": what a child description does with a child that already exists.
  enum EOverride : int32_t { OVERRIDE_DEFAULT = 0, OVERRIDE_REPLACE = 1, OVERRIDE_EXTEND = 2 };

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CBlueprintObject> Create(CKeltorPool* pPool, CKVString* lvResourceName, CKVString* lvTypeName,
                                            int32_t eNameKind, CKVString* lvName, CKVString* lvID,
                                            int32_t eConstructType, CKVString* lvConstructText, int32_t nLine,
                                            int32_t nColumn, int32_t eOverrideBehavior);

  void DestroyValue() override;

  // None checks for duplicates: a property given twice is two entries.
  bool AddSubObject(CBlueprintObject* lvSubObject);
  bool AddProperty(std::shared_ptr<CBlueprintProperty> spProperty);
  // A literal value.
  bool AddProperty(CKVString* lvResourceName, CKVString* lvName, CKVString* lvValueText, int32_t nLine,
                   int32_t nColumn);
  bool AddScript(std::shared_ptr<CBlueprintScript> spScript);
  // An empty string is a name; null is not.
  bool AddProto(CKVString* lvProtoName);

  // A new processed description of the module, or null; null too when processing raised any
  // content error, even one no call reported as a failure.
  KeltorPtr<CKVObjectDesc> BuildObjectDesc(const CModuleID& rObjModule);

  CKVString* GetResourceName() const { return m_lvResourceName.get(); }
  CKVString* GetTypeName() const { return m_lvTypeName.get(); }
  int32_t GetNameKind() const { return m_eNameKind; }
  CKVString* GetName() const { return m_lvName.get(); }
  CKVString* GetID() const { return m_lvID.get(); }
  int32_t GetConstructType() const { return m_eConstructType; }
  CKVString* GetConstructText() const { return m_lvConstructText.get(); }
  int32_t GetLine() const { return m_nLine; }
  int32_t GetColumn() const { return m_nColumn; }
  int32_t GetOverrideBehavior() const { return m_eOverrideBehavior; }

  // Null (or an empty pointer) for an index outside the list.
  int32_t GetNumSubObjects() const { return static_cast<int32_t>(m_vecSubObjects.size()); }
  CBlueprintObject* GetSubObject(int32_t nIndex) const;
  int32_t GetNumProperties() const { return static_cast<int32_t>(m_vecProperties.size()); }
  std::shared_ptr<CBlueprintProperty> GetProperty(int32_t nIndex) const;
  int32_t GetNumScripts() const { return static_cast<int32_t>(m_vecScripts.size()); }
  std::shared_ptr<CBlueprintScript> GetScript(int32_t nIndex) const;
  int32_t GetNumProtos() const { return static_cast<int32_t>(m_vecProtoNames.size()); }
  CKVString* GetProto(int32_t nIndex) const;

 private:
  KeltorPtr<CKVString> m_lvResourceName;
  KeltorPtr<CKVString> m_lvTypeName;
  int32_t m_eNameKind = NAME_NONE;
  KeltorPtr<CKVString> m_lvName;
  KeltorPtr<CKVString> m_lvID;
  int32_t m_eConstructType = CONSTRUCT_NONE;
  KeltorPtr<CKVString> m_lvConstructText;
  int32_t m_nLine = -1;
  int32_t m_nColumn = -1;
  int32_t m_eOverrideBehavior = OVERRIDE_DEFAULT;
  std::vector<KeltorPtr<CBlueprintObject>> m_vecSubObjects;
  std::vector<std::shared_ptr<CBlueprintProperty>> m_vecProperties;
  std::vector<std::shared_ptr<CBlueprintScript>> m_vecScripts;
  std::vector<KeltorPtr<CKVString>> m_vecProtoNames;
};
