// CKVBool: the boolean value. A pool holds one true and one false value; everything that answers a
// truth value as a value hands out one of the two (CKeltorPool::GetBool).
#pragma once

#include "virizorave/CKeltorTypeData.h"
#include "virizorave/CKeltorValue.h"

class CKVBool : public CKeltorValue {
 public:
  KELTOR_DECLARE_TYPE_DATA()
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVBool> Create(CKeltorPool* lpObjPool, bool bValue);

  bool GetValue() const { return m_bValue != 0; }
  CZTString ToDebugString() const override;

 private:
  uint8_t m_bValue = 0;
};
