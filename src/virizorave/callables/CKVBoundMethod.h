// CKVBoundMethod: a method member read off a value without being called ("BoundMethod"). It keeps
// the value and the reader's variable name space, so that a later call reaches the method with
// them:
//
//   KeltorValuePtr lvBound = lvString->GetInstancePropValue(pPool->GetPropName("toUpper").get());
//   KeltorValuePtr lvUpper = lvBound->Call(nullptr, nullptr, CKeltorArray(pPool, 0));   // "HELLO"
//
// A self or name space given to the call wins over the remembered one. The self is held by a
// counted reference, so a wrapper that outlives every other holder of it never reaches a freed value.
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorArray;
class CQueryOptimizer;

class CKVBoundMethod : public CTmplTypedValue<CKVBoundMethod, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // lvVarNameSpace may be null.
  static KeltorPtr<CKVBoundMethod> Create(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace,
                              CKeltorValue* lvMethod);

  CKeltorValue* GetSelf() const { return m_lvSelf.get(); }
  CKeltorValue* GetVarNameSpace() const { return m_lvVarNameSpace.get(); }
  CKeltorValue* GetMethod() const { return m_lvMethod.get(); }
  CZTString ToDebugString() const override;
  void DestroyValue() override;

  KeltorValuePtr CallImpl(CKeltorValue* lvSelf, CKeltorValue* lvVarNameSpace, const CKeltorArray& rArgs);
  bool CanCallToOptimizeQueryImpl();
  bool IsCallableOnReplicantImpl();

 private:
  KeltorPtr<CKeltorValue> m_lvSelf;
  KeltorPtr<CKeltorValue> m_lvVarNameSpace;
  KeltorPtr<CKeltorValue> m_lvMethod;
};
