// CKeltorArray: the argument list of a script call: a pool, a size and that many value slots,
// filled by the caller. Copies share the slots; the last copy releases the values.
//
//   CKeltorArray arrArgs(pPool, 2);
//   arrArgs[0] = lvX;
//   arrArgs[1] = lvY;
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/KeltorPtr.h"

class CKeltorPool;

class CKeltorArray {
 public:
  CKeltorArray() = default;  // no pool, no values: what a built-in property is given
  CKeltorArray(CKeltorPool* lpObjPool, int32_t nSize);
  CKeltorArray(CKeltorPool* lpObjPool, std::initializer_list<CKeltorValue*> values);

  CKeltorPool* GetPool() const { return m_pPool; }
  int32_t GetSize() const { return m_nSize; }

  // An index outside the array is logged and answers a shared slot that holds null.
  KeltorPtr<CKeltorValue>& operator[](int32_t nIndex) const;

 private:
  CKeltorPool* m_pPool = nullptr;
  int32_t m_nSize = 0;
  std::shared_ptr<std::vector<KeltorPtr<CKeltorValue>>> m_arrValues;
};
