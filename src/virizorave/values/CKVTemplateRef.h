// CKVTemplateRef ("TemplateRef"): names one template of a module by (module, template base
// definition, index in that module's name table for the base). It holds no template: the template
// and its name are looked up again on every use, so a reference is cheap to copy, stream and
// compare and follows the module's current tables.
//
//   KeltorPtr<CKVTemplateRef> lvRef = CKVTemplateRef::Create(pPool, objModuleID, lvBaseDef, nIndex);
//   CTemplate* pTemplate = lvRef->GetTemplate();     // null after a message when it is gone
//
// Text forms: "Type::Name", or "Name" alone where a restriction fixes the base type; query form
// "getTemplateRef(Type, 'Name')", prefixed by the import alias outside the reference's module.
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CModuleID.h"

class CKeltorArray;
class CKeltorStream;
class CKVObjectDef;
class CKVString;
class CKVType;
class CParseContext;
class CTemplate;

class CKVTemplateRef : public CTmplTypedValue<CKVTemplateRef, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVTemplateRef> Create(CKeltorPool* pPool, const CModuleID& objModuleID, CKVObjectDef* lvBaseDef,
                                          int32_t nTemplateIndex);

  // "[TemplateRef base=<def> module=<index> <name> name=<template name>]"
  CZTString ToDebugString() const override;
  void DestroyValue() override;

  const CModuleID& GetModuleID() const { return m_objModuleID; }
  CKVObjectDef* GetBaseDef() const { return m_lvBaseDef.get(); }
  int32_t GetTemplateIndex() const { return m_nTemplateIndex; }
  // Neither is counted; null after a message when the tables no longer hold it.
  CKVString* GetName() const;
  CTemplate* GetTemplate() const;

  // Conversion: to "Object" gives the template; from a template object gives its reference.
  KeltorValuePtr ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorValuePtr ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  // Comparable: equal by module index and template index; to an object, by identity with the
  // template. No ordering.
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  // ValueString and query form.
  static KeltorValuePtr FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  KeltorPtr<CKVString> ToQueryStringImpl(const CParseContext& rContext);
  // Restrictable by object definitions: met only by the base definition itself.
  static KeltorValuePtr GetDefaultRestrictionTypeImpl(CKeltorPool* pPool);
  bool MeetsRestrictionImpl(CKeltorValue* lvRestriction);
  int32_t GetHashCodeImpl();
  // Stream form: module ID, base definition, index. Reading accepts only a reference whose
  // template exists on the reading side.
  static KeltorValuePtr ReadFromStreamImpl(CKeltorStream& rStream);
  bool WriteToStreamImpl(CKeltorStream& rStream);

  KeltorValuePtr BuiltinQuery_resolve(const CKeltorArray& rArgs);

 private:
  // The walk both look-ups share; quiet for the debug text, which a failure would log.
  template <typename TResult>
  TResult* Resolve(bool bQuiet) const;

  CModuleID m_objModuleID;
  KeltorPtr<CKVObjectDef> m_lvBaseDef;
  int32_t m_nTemplateIndex = -1;
};
