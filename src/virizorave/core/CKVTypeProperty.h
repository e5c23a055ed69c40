// CKVTypeProperty: a read-only property ("TypeProperty") read on a type object itself rather than on
// its values; the type's property lookup calls it with the type as self:
//
//   lvType->AddBuiltinTypeProperty("maxValue", &GetMaxValue);
#pragma once

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/callables/KeltorFunctionTypes.h"

class CKVTypeProperty : public CTmplTypedValue<CKVTypeProperty, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVTypeProperty> Create(CKeltorPool* lpObjPool, CKVString* lvStrName, PFKeltorGetPropValue pfGetPropValue);

  CKVString* GetName() const { return m_lvStrName.get(); }
  CZTString ToDebugString() const override;
  void DestroyValue() override { m_lvStrName = nullptr; }

  // The getter's answer for the self value, unchecked; a read without self is not-implemented.
  KeltorValuePtr CallImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace, const CKeltorArray& rArgs);
  bool CanCallToOptimizeQueryImpl() { return true; }
  bool IsCallableOnReplicantImpl() { return true; }

 private:
  KeltorPtr<CKVString> m_lvStrName;
  PFKeltorGetPropValue m_pfGetPropValue = nullptr;
};
