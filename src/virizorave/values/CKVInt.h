// CKVInt: the engine's 32-bit signed integer value, the script type "int". Integers never change;
// every result is a new or shared value. Each pool shares one value per number from -1024 to 1023,
// so most results allocate nothing:
//
//   KeltorPtr<CKVInt> lvFive = CKVInt::Create(pPool, 5);      // the pool's shared 5
//   KeltorPtr<CKeltorValue> lvSum = lvFive->Plus(lvOther);      // generic dispatch
//
// Arithmetic wraps in 32-bit two's complement. Division and remainder by 0 answer not-implemented
// after a logged message; INT_MIN / -1 is INT_MIN and INT_MIN % -1 is 0.
#pragma once

#include <cstdint>

#include "virizorave/core/CKeltorTypeData.h"
#include "virizorave/core/CKeltorValue.h"

class CKeltorStream;

class CKVInt : public CTmplTypedValue<CKVInt, CKeltorValue> {
 public:
  static constexpr int32_t MIN_INTERNED_INT = -1024;
  static constexpr int32_t NUM_INTERNED_INTS = 2048;

  static const CKeltorTypeData* GetStaticTypeData();
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);
  static KeltorPtr<CKVInt> Create(CKeltorPool* lpObjPool, int32_t nValue);

  int32_t GetValue() const { return m_nValue; }
  CZTString ToDebugString() const override;

  // Interface operations.
  KeltorValuePtr NegativeImpl();
  KeltorValuePtr PlusImpl(CKeltorValue* lvOther);
  KeltorValuePtr MinusImpl(CKeltorValue* lvOther);
  KeltorValuePtr MultiplyImpl(CKeltorValue* lvOther);
  KeltorValuePtr DivideImpl(CKeltorValue* lvOther);
  KeltorValuePtr ModulusImpl(CKeltorValue* lvOther);
  CKeltorValue* EqualsImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanImpl(CKeltorValue* lvOther);
  CKeltorValue* LessThanOrEqualImpl(CKeltorValue* lvOther);
  static KeltorValuePtr GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* lvRestriction);
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& rContext);
  static KeltorValuePtr FromValueStringImpl(const CParseContext& rContext, CKVString* lvString);
  int32_t GetHashCodeImpl() const { return m_nValue; }
  KeltorValuePtr ConvertToImpl(CKVType* lvType, CKeltorValue* lvRestriction);
  static KeltorValuePtr ConvertFromImpl(CKeltorValue* lvValue, CKeltorValue* lvRestriction);
  bool WriteToStreamImpl(CKeltorStream& rStream);
  static KeltorValuePtr ReadFromStreamImpl(CKeltorStream& rStream);

 private:
  friend class CKeltorInterner;  // fills the shared values it makes
  // The number queries "formatNumber" and "formatCents".
  static bool BindBuiltins(CKVType* lvType);
  void SetValueOnCreation(int32_t nValue) { m_nValue = nValue; }
  // The other operand as an int, for the integer-only arithmetic; false for any other class.
  static bool GetIntOperand(CKeltorValue* lvOther, int32_t& rnValue);
  KeltorValuePtr Arithmetic(CKeltorValue* lvOther, char cOperator);

 public:
  // This int op another int's value ('+', '-', '*', '/', '%'), as the arithmetic interface answers
  // it; the generic operations call it directly when both operands are ints.
  KeltorValuePtr ArithmeticWithInt(int32_t nOther, char cOperator);

 private:

  int32_t m_nValue = 0;
};
