// CKVIterEmpty: the iterator over nothing; its first step already gives end-of-iteration.
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVIterEmpty : public CTmplTypedValue<CKVIterEmpty, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVIterEmpty> Create(CKeltorPool* lpObjPool);

  KeltorValuePtr GetIteratorImpl() { return KeltorValuePtr(this); }
  KeltorValuePtr GetNextImpl() { return KeltorValuePtr(GetEndOfIterValue()); }
};
