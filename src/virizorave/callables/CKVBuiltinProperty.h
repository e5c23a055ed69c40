// CKVBuiltinProperty: a read-only property ("BuiltinProperty") whose value a native getter computes
// from the value it is read on. Types and the pool's universal "type" use it; reading the property
// calls it with the value as self:
//
//   lvType->AddBuiltinProperty("length", &GetLength);   // wraps GetLength in a CKVBuiltinProperty
#pragma once

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/callables/KeltorFunctionTypes.h"

class CKVBuiltinProperty : public CTmplTypedValue<CKVBuiltinProperty, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVBuiltinProperty> Create(CKeltorPool* lpObjPool, CKVString* lvStrName, PFKeltorGetPropValue pfGetPropValue);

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
