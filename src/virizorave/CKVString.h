// CKVString: the engine's string value. The text (UTF-8 bytes, NUL-terminated) is stored inline
// right after the fixed part, in the same pool block. Pools intern strings: equal texts give the
// same value in one pool (CKeltorPool::GetString), so tables compare names by identity.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "virizorave/CKeltorTypeData.h"
#include "virizorave/CKeltorValue.h"

class CKVString : public CKeltorValue {
 public:
  KELTOR_DECLARE_TYPE_DATA()
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  // Only the pool makes strings this way; everything else asks the pool for interned ones.
  // REQUIRES: szText holds nLength bytes followed by a 0 byte.
  static KeltorPtr<CKVString> CreateInternal(const char* szText, int32_t nLength, CKeltorPool* pPool);
  // The pool's interned string of the formatted text, cut to 2047 bytes.
  static KeltorPtr<CKVString> Format(CKeltorPool* pPool, const char* szFormat, ...)
      __attribute__((format(printf, 2, 3)));
  static KeltorPtr<CKVString> FormatV(CKeltorPool* pPool, const char* szFormat, va_list args);

  // The text; null for a null string value.
  static const char* CStr(const CKVString* lvString) { return lvString ? lvString->GetChars() : nullptr; }
  const char* GetChars() const { return reinterpret_cast<const char*>(this + 1); }
  int32_t GetLength() const { return m_nLength; }
  bool StrEquals(const char* szOther) const;

  CZTString ToDebugString() const override;
  void DestroyValue() override;

 private:
  int32_t m_nLength = 0;
};
