// CKVKOTIndexDef ("KOTIndexDef"): a property definition's declaration that the objects of its
// property are to be indexed by a list of key properties. The property's storage reads it back and
// has its keyed object table build the index; the declaration itself holds no objects.
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKVType;

class CKVKOTIndexDef : public CTmplTypedValue<CKVKOTIndexDef, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // lvKeys iterates the key properties' definitions in nesting order. Every definition made here asks
  // for the primary index.
  static KeltorPtr<CKVKOTIndexDef> Create(CKeltorPool* lpObjPool, CKeltorValue* lvKeys);

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  KeltorPtr<CKeltorValue> GetKeys() const { return m_lvKeys; }
  bool IsPrimary() const { return m_bPrimary; }

 private:
  KeltorPtr<CKeltorValue> m_lvKeys;
  bool m_bPrimary = false;
};
