// CKVBool: the boolean value, the script type "bool". A pool holds exactly one true and one false
// value; everything that answers a truth value hands out one of the two (CKeltorPool::GetBool), so
// booleans compare and hash by identity. Their text is the pool's interned "true" or "false".
#pragma once

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorStream;

class CKVBool : public CTmplTypedValue<CKVBool, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // Only the pool's start-up makes booleans.
  static KeltorPtr<CKVBool> Create(CKeltorPool* lpObjPool, bool bValue);

  bool GetValue() const { return m_bValue != 0; }
  // The pool's "true" or "false" string value.
  KeltorPtr<CKVString> GetStringValue();
  CZTString ToDebugString() const override;

  // Interface operations.
  KeltorValuePtr ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorValuePtr ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  static KeltorValuePtr GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* lvRestriction);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& /*rContext*/) { return GetStringValue(); }
  static KeltorValuePtr FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  bool WriteToStreamImpl(CKeltorStream& rStream);
  static KeltorValuePtr ReadFromStreamImpl(CKeltorStream& rStream);

 private:
  uint8_t m_bValue = 0;
};
