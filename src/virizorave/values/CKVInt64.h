// CKVInt64: the engine's signed 64-bit integer value, the script type "int64". Its text is "%lld",
// its query literal "%lldi64". Arithmetic with int and int64 operands wraps in 64-bit two's
// complement; a float operand is never mixed in (not-implemented). An int left operand reaches it
// through the reflected operations:
//
//   KeltorPtr<CKVInt64> lvBig = CKVInt64::Create(pPool, int64_t(1) << 40);
//   KeltorPtr<CKeltorValue> lvDiff = lvTwo->Minus(lvBig.get());   // int - int64: ReflectedMinus
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorStream;

class CKVInt64 : public CTmplTypedValue<CKVInt64, CKeltorValue> {
 public:
  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVInt64> Create(CKeltorPool* lpObjPool, int64_t nValue);

  int64_t GetValue() const { return m_n64Value; }
  CZTString ToDebugString() const override;

  // Interface operations.
  KeltorValuePtr NegativeImpl();
  KeltorValuePtr PlusImpl(CKeltorValue* lvOther);
  KeltorValuePtr MinusImpl(CKeltorValue* lvOther);
  KeltorValuePtr MultiplyImpl(CKeltorValue* lvOther);
  KeltorValuePtr DivideImpl(CKeltorValue* lvOther);
  KeltorValuePtr ModulusImpl(CKeltorValue* lvOther);
  KeltorValuePtr ReflectedPlusImpl(CKeltorValue* lvOther);
  KeltorValuePtr ReflectedMinusImpl(CKeltorValue* lvOther);
  KeltorValuePtr ReflectedMultiplyImpl(CKeltorValue* lvOther);
  KeltorValuePtr ReflectedDivideImpl(CKeltorValue* lvOther);
  KeltorValuePtr ReflectedModulusImpl(CKeltorValue* lvOther);
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanOrEqualImpl(CKeltorValue* lvOther);
  static KeltorValuePtr GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* lvRestriction);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorValuePtr FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  KeltorPtr<CKVString> ToQueryStringImpl(const CParseContext& rContext);
  int32_t GetHashCodeImpl() const;
  KeltorValuePtr ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorValuePtr ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  static KeltorValuePtr CreateEmptyValueImpl(CKeltorPool* pPool);
  // Writes the number, or fills a value just made by CreateEmptyValue while reading.
  bool ApplyStreamImpl(CKeltorStream& rStream);

 private:
  // The number queries "formatNumber" and "formatCents".
  static bool BindBuiltins(CKVType* lvType);
  enum class EOp { Plus, Minus, Multiply, Divide, Modulus };
  // a op b in wrapping 64-bit arithmetic; division by 0 logs with the left operand lvNamed.
  KeltorValuePtr Compute(int64_t a, int64_t b, EOp eOp, const CKeltorValue* lvNamed);
  KeltorValuePtr Forward(CKeltorValue* lvOther, EOp eOp);
  KeltorValuePtr Reflected(CKeltorValue* lvOther, EOp eOp);

  int64_t m_n64Value = 0;
};
