// CKVNull: the null value of scripts and queries; one per pool (CKeltorPool::GetNull). Unlike a
// null pointer it is a valid result: KeltorIsFailure is false for it.
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorStream;
class CParseContext;

class CKVNull : public CTmplTypedValue<CKVNull, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  CZTString ToDebugString() const override;

  // Value string: the pool's interned value string of the class, compared by identity when parsing.
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);

  // Streaming: the type in front says it all, so a null has no bytes of its own and reads back
  // as the reading pool's null.
  bool WriteToStreamImpl(CKeltorStream& rStream);
  static KeltorPtr<CKeltorValue> ReadFromStreamImpl(CKeltorStream& rStream);
};
