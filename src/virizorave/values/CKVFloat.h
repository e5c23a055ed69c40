// CKVFloat: the engine's single-precision float value ("float"). It computes and compares with
// floats, ints and int64s (integers are rounded to the nearest float first, and everything is done
// in single precision), converts to and from integers and strings, prints, parses, hashes and
// streams as 4 little-endian bytes.
//
//   KeltorPtr<CKVFloat> lvHalf = CKVFloat::Create(pPool, 0.5f);
//   lvHalf->Plus(lvOne.get());                 // 1.5
//   CKVFloat::FloatToValueString(0.1f, str);   // "0.10000000149"
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/ZTTextForms.h"

class CKeltorStream;

class CKVFloat : public CTmplTypedValue<CKVFloat, CKeltorValue> {
 public:
  static constexpr float kPi = kFloatConstantPI;
  static constexpr float kE = kFloatConstantE;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  // What scripts see on every float: the query "formatNumber"; on the type: "pi" and "e".
  static bool BindBuiltins(CKVType* lvType);
  static KeltorPtr<CKVFloat> Create(CKeltorPool* lpObjPool, float fValue);

  float GetValue() const { return m_fValue; }
  CZTString ToDebugString() const override;

  // "%.1f" for whole numbers, "%.12g" otherwise, of the value widened to double; never the locale's.
  static CZTString FloatToValueString(float fValue);
  // "E" and "PI" give the constants; otherwise a leading float as "%g" reads it. Text that holds no
  // number gives 0 and a warning, and false.
  static bool ParseFloatWithConstants(const char* szText, float& rfOut);
  // The length of the float literal at the start of the text ("E" and "PI" count), 0 when none.
  static int32_t FloatBeginsString(const CZTString& str);
  // Whether the whole text is "[" n numbers separated by ", " "]", a number being a float literal
  // (or "E", "PI") or an integer literal (or "INT_MIN", "INT_MAX"); when it is and pfOut is given,
  // the numbers are read into pfOut[0..n-1], the words as the values they stand for.
  static bool ParseNumberList(const CZTString& str, int32_t nCount, float* pfOut);
  // Truncated toward zero, saturating at the ends of the range; NaN gives 0.
  static int32_t ToInt32(float fValue);
  static int64_t ToInt64(float fValue);

  // Type properties "pi" and "e".
  static KeltorPtr<CKeltorValue> CKVFloat_TypeProp_pi(CKeltorPool* lpObjPool);
  static KeltorPtr<CKeltorValue> CKVFloat_TypeProp_e(CKeltorPool* lpObjPool);

  // Interface operations.
  KeltorPtr<CKeltorValue> ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorPtr<CKeltorValue> ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  KeltorPtr<CKeltorValue> NegativeImpl();
  KeltorPtr<CKeltorValue> PlusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> MinusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> MultiplyImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> DivideImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> ReflectedPlusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> ReflectedMinusImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> ReflectedMultiplyImpl(CKeltorValue* lvOther);
  KeltorPtr<CKeltorValue> ReflectedDivideImpl(CKeltorValue* lvOther);
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanOrEqualImpl(CKeltorValue* lvOther);
  static KeltorPtr<CKeltorValue> GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* lvRestriction);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorPtr<CKeltorValue> FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  int32_t GetHashCodeImpl();
  static KeltorPtr<CKeltorValue> CreateEmptyValueImpl(CKeltorPool* pPool);
  bool ApplyStreamImpl(CKeltorStream& rStream);

 private:
  enum class EOperand { Float, Integer, Other };
  // Sorts the operand and gives it as a float; bIsZero tells an integer zero.
  static EOperand ClassifyOperand(CKeltorValue* lvOther, float& rfOther, bool& rbIntegerZero);
  template <typename F>
  KeltorPtr<CKeltorValue> Arithmetic(CKeltorValue* lvOther, bool bWithFloats, F fnCompute);
  template <typename F>
  CKeltorValue* Compare(CKeltorValue* lvOther, F fnCompare);

  float m_fValue = 0.0f;
};
