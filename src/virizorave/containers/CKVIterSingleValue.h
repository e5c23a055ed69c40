// CKVIterSingleValue: the iterator that gives one value once, then end-of-iteration for ever.
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVIterSingleValue : public CTmplTypedValue<CKVIterSingleValue, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // A null value is kept: the first step then gives null.
  static KeltorPtr<CKVIterSingleValue> Create(CKeltorPool* lpObjPool, CKeltorValue* lvValue);

  CZTString ToDebugString() const override;
  void DestroyValue() override { m_lvValue = nullptr; }

  KeltorValuePtr GetIteratorImpl() { return KeltorValuePtr(this); }
  KeltorValuePtr GetNextImpl();

 private:
  KeltorPtr<CKeltorValue> m_lvValue;
};
