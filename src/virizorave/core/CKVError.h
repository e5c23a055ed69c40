// CKVError: the result a script-visible operation gives instead of a value when it fails for a
// reason the caller should see (wrong arguments, a failed conversion ...). It carries one message;
// KeltorIsFailure counts every error value as a failed result.
//
//   return CKVError::CreateF(pPool, "Got %d args when expecting exactly 1", nArgs);
#pragma once

#include <cstdarg>

#include "virizorave/values/CKVString.h"
#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CParseContext;

class CKVError : public CTmplTypedValue<CKVError, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  static KeltorPtr<CKVError> Create(CKeltorPool* pPool, CKVString* lvStrMessage);
  static KeltorPtr<CKVError> Create(CKeltorPool* pPool, const char* szFormat, va_list args);
  static KeltorPtr<CKVError> CreateF(CKeltorPool* pPool, const char* szFormat, ...)
      __attribute__((format(printf, 2, 3)));

  CKVString* GetMessage() const { return m_lvMessage.get(); }
  CZTString ToDebugString() const override;

  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);

 private:
  KeltorPtr<CKVString> m_lvMessage;
};
