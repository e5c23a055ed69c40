// CKVEndOfIter: what an iterator's GetNext answers when the iteration is over; one per pool
// (CKeltorPool::GetEndOfIter).
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CParseContext;

class CKVEndOfIter : public CTmplTypedValue<CKVEndOfIter, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  CZTString ToDebugString() const override;

  // Value string: the pool's interned value string of the class, compared by identity when parsing.
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
};
