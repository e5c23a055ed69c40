// CKVString: the engine's string value, the script type "String". The text (bytes, NUL-terminated)
// is stored inline right after the fixed part, in the same pool block. Pools intern strings: equal
// texts give the same value in one pool (CKeltorPool::GetString), so equality is identity and
// tables compare names by address:
//
//   KeltorPtr<CKVString> lvName = pPool->GetString("self");
//   KeltorPtr<CKVString> lvQualified = CKVString::Join(pPool, lvModule.get(), ".", lvName.get());
//
// Strings never change. Lengths, positions and comparisons count bytes, whatever the encoding.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorStream;
class CKeltorArray;

class CKVString : public CTmplTypedValue<CKVString, CKeltorValue> {
 public:
  // The longest text a string value holds: its length field is signed 32-bit and the terminator
  // follows the text in the same block.
  static constexpr int64_t MAX_LENGTH = INT32_MAX - 1;
  static constexpr int32_t FORMAT_BUFFER_SIZE = 2048;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  // Only the pool makes strings this way; everything else asks the pool for interned ones.
  // REQUIRES: szText holds nLength bytes followed by a 0 byte.
  static KeltorPtr<CKVString> CreateInternal(const char* szText, int32_t nLength, CKeltorPool* pPool);
  // The pool's interned string of the formatted text, cut to 2047 bytes.
  static KeltorPtr<CKVString> Format(CKeltorPool* pPool, const char* szFormat, ...)
      __attribute__((format(printf, 2, 3)));
  static KeltorPtr<CKVString> FormatV(CKeltorPool* pPool, const char* szFormat, va_list args);
  // The interned string of A, B and C one after the other.
  static KeltorPtr<CKVString> Join(CKeltorPool* pPool, CKVString* lvStrA, CKVString* lvStrB, CKVString* lvStrC);
  static KeltorPtr<CKVString> Join(CKeltorPool* pPool, CKVString* lvStrA, const char* szB, CKVString* lvStrC);

  // The text; null for a null string value.
  static const char* CStr(const CKVString* lvString) { return lvString ? lvString->GetChars() : nullptr; }
  const char* CStr() const { return GetChars(); }
  const char* GetChars() const { return reinterpret_cast<const char*>(this + 1); }
  int32_t GetLength() const { return m_nLength; }
  bool StrEquals(const char* szOther) const;
  bool StartsWith(const char* szSubString) const;
  bool StartsWith(const CKVString* lvSubString) const;
  // The first byte position at which the other text follows, or -1.
  int32_t FindSubString(const char* szSubString) const;
  int32_t FindSubString(const CKVString* lvSubString) const;
  // This text followed by the other; an error value when the result would be too long.
  KeltorValuePtr Builtin_Append(CKVString* lvString);
  // nNumTimes copies of the text; an error value when the result would be too long.
  KeltorValuePtr Builtin_Repeat(int32_t nNumTimes);
  // The text with the bytes from nStart up to nEnd (-1: the end) in upper or lower case, or an
  // error value for a bad range (CKVString_Builtins.cpp).
  KeltorValuePtr Builtin_ChangeCase(bool bUpper, int32_t nStart, int32_t nEnd);
  // nLength bytes from nStart (negative: to the end), or an error value for a bad range.
  KeltorValuePtr Builtin_Substr(int32_t nStart, int32_t nLength);

  // What scripts see on every string: "length", "toUpper", "toLower" and "substr".
  static bool BindBuiltins(CKVType* lvType);
  KeltorValuePtr BuiltinQuery_toUpper(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinQuery_toLower(const CKeltorArray& rArgs);
  KeltorValuePtr BuiltinQuery_substr(const CKeltorArray& rArgs);

  CZTString ToDebugString() const override;
  void DestroyValue() override;

  // Interface operations.
  KeltorValuePtr PlusImpl(CKeltorValue* lvOther);
  KeltorValuePtr ReflectedPlusImpl(CKeltorValue* lvOther);
  KeltorValuePtr MultiplyImpl(CKeltorValue* lvOther);
  KeltorValuePtr ReflectedMultiplyImpl(CKeltorValue* lvOther) { return MultiplyImpl(lvOther); }
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanOrEqualImpl(CKeltorValue* lvOther);
  static KeltorValuePtr GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* lvRestriction);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& /*rContext*/) { return KeltorPtr<CKVString>(this); }
  static KeltorValuePtr FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  KeltorPtr<CKVString> ToQueryStringImpl(const CParseContext& rContext);
  KeltorValuePtr ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorValuePtr ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  bool WriteToStreamImpl(CKeltorStream& rStream);
  static KeltorValuePtr ReadFromStreamImpl(CKeltorStream& rStream);

 private:
  // The other operand as a string value through the generic conversion; null when it has none.
  KeltorPtr<CKVString> OperandAsString(CKeltorValue* lvOther);
  // Strcmp order of the bytes: negative, 0 or positive.
  int CompareBytes(const CKVString* lvOther) const;

  KeltorValuePtr ChangeCaseQuery(bool bUpper, const CKeltorArray& rArgs);

  int32_t m_nLength = 0;
};

// The built-in property "length": the string's byte count.
KeltorValuePtr CKVString_GetBuiltinPropValueLength(CKeltorPool* pPool, CKeltorValue* lvSelf);
