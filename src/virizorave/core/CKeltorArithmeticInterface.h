// CKeltorArithmeticInterface ("Arithmetic"): the arithmetic operators. The generic arithmetic of
// CKeltorValue (Plus, Minus ...) asks the left operand's type for value op other and, when that
// answers the pool's not-implemented value, the right operand's type for the reflected operation
// (the right operand receiving, the left one passed as lvOther). A value class T offers it with
// lvType->AddInterface<CKeltorArithmeticImpl<T>>() and any of NegativeImpl, PlusImpl ...
// ReflectedModulusImpl; the hooks it leaves out answer not-implemented.
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorArithmeticInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual KeltorValuePtr Negative(CKeltorValue* lvValue) = 0;
  virtual KeltorValuePtr Plus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr Minus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr Multiply(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr Divide(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr Modulus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr ReflectedPlus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr ReflectedMinus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr ReflectedMultiply(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr ReflectedDivide(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual KeltorValuePtr ReflectedModulus(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
};

template <typename T>
class CKeltorArithmeticImpl : public CKeltorArithmeticInterface {
 public:
  KeltorValuePtr Negative(CKeltorValue* lvValue) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->NegativeImpl(); })
      return lvReceiver->NegativeImpl();
    else
      return keltor::CountedNotImplemented(lvValue);
  }
  KeltorValuePtr Plus(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->PlusImpl(lvOther); })
      return lvReceiver->PlusImpl(lvOther);
    else
      return keltor::CountedNotImplemented(lvValue);
  }
  KeltorValuePtr Minus(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->MinusImpl(lvOther); })
      return lvReceiver->MinusImpl(lvOther);
    else
      return keltor::CountedNotImplemented(lvValue);
  }
  KeltorValuePtr Multiply(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->MultiplyImpl(lvOther); })
      return lvReceiver->MultiplyImpl(lvOther);
    else
      return keltor::CountedNotImplemented(lvValue);
  }
  KeltorValuePtr Divide(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->DivideImpl(lvOther); })
      return lvReceiver->DivideImpl(lvOther);
    else
      return keltor::CountedNotImplemented(lvValue);
  }
  KeltorValuePtr Modulus(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->ModulusImpl(lvOther); })
      return lvReceiver->ModulusImpl(lvOther);
    else
      return keltor::CountedNotImplemented(lvValue);
  }
  KeltorValuePtr ReflectedPlus(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->ReflectedPlusImpl(lvOther); })
      return lvReceiver->ReflectedPlusImpl(lvOther);
    else
      return keltor::CountedNotImplemented(lvValue);
  }
  KeltorValuePtr ReflectedMinus(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->ReflectedMinusImpl(lvOther); })
      return lvReceiver->ReflectedMinusImpl(lvOther);
    else
      return keltor::CountedNotImplemented(lvValue);
  }
  KeltorValuePtr ReflectedMultiply(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->ReflectedMultiplyImpl(lvOther); })
      return lvReceiver->ReflectedMultiplyImpl(lvOther);
    else
      return keltor::CountedNotImplemented(lvValue);
  }
  KeltorValuePtr ReflectedDivide(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->ReflectedDivideImpl(lvOther); })
      return lvReceiver->ReflectedDivideImpl(lvOther);
    else
      return keltor::CountedNotImplemented(lvValue);
  }
  KeltorValuePtr ReflectedModulus(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->ReflectedModulusImpl(lvOther); })
      return lvReceiver->ReflectedModulusImpl(lvOther);
    else
      return keltor::CountedNotImplemented(lvValue);
  }
};
