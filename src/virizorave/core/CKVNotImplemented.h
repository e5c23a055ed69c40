// CKVNotImplemented: the answer of an operation that does not handle its operands, so that the
// generic operations try the other operand; one per pool (CKeltorPool::GetNotImplemented).
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CParseContext;

class CKVNotImplemented : public CTmplTypedValue<CKVNotImplemented, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  CZTString ToDebugString() const override;

  // Value string: the pool's interned value string of the class, compared by identity when parsing.
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
};
