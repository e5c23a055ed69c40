// CKeltorComparableInterface ("Comparable"): equality and ordering. Each operation answers the
// pool's true or false value, or its not-implemented value so that the generic comparisons of
// CKeltorValue (Equals, LessThan ...) ask the other operand. A value class T offers it with
// lvType->AddInterface<CKeltorComparableImpl<T>>() and EqualsImpl, plus any of NotEqualsImpl,
// LessThanImpl, LessThanOrEqualImpl, GreaterThanImpl and GreaterThanOrEqualImpl: ordering hooks
// left out answer not-implemented; NotEquals and the two "greater" comparisons default to the
// negation of Equals, LessThanOrEqual and LessThan.
#pragma once

#include "virizorave/core/KeltorInterfaceSupport.h"

class CKeltorComparableInterface : public CKeltorInterface {
 public:
  static CRegData& GetStaticRegData();
  const CRegData* GetRegData() const override { return &GetStaticRegData(); }

  virtual CKeltorValue* Equals(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual CKeltorValue* NotEquals(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual CKeltorValue* LessThan(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual CKeltorValue* LessThanOrEqual(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual CKeltorValue* GreaterThan(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
  virtual CKeltorValue* GreaterThanOrEqual(CKeltorValue* lvValue, CKeltorValue* lvOther) = 0;
};

template <typename T>
class CKeltorComparableImpl : public CKeltorComparableInterface {
 public:
  CKeltorValue* Equals(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return lvReceiver->EqualsImpl(lvOther);
  }
  CKeltorValue* NotEquals(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->NotEqualsImpl(lvOther); })
      return lvReceiver->NotEqualsImpl(lvOther);
    else
      return keltor::NegateComparison(lvReceiver->EqualsImpl(lvOther));
  }
  CKeltorValue* LessThan(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return LessThanOf(lvReceiver, lvOther);
  }
  CKeltorValue* LessThanOrEqual(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    return LessThanOrEqualOf(lvReceiver, lvOther);
  }
  CKeltorValue* GreaterThan(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->GreaterThanImpl(lvOther); })
      return lvReceiver->GreaterThanImpl(lvOther);
    else
      return keltor::NegateComparison(LessThanOrEqualOf(lvReceiver, lvOther));
  }
  CKeltorValue* GreaterThanOrEqual(CKeltorValue* lvValue, CKeltorValue* lvOther) override {
    T* lvReceiver = keltor::ReceiverAs<T>(lvValue);
    if (!lvReceiver) return nullptr;
    if constexpr (requires(T * t) { t->GreaterThanOrEqualImpl(lvOther); })
      return lvReceiver->GreaterThanOrEqualImpl(lvOther);
    else
      return keltor::NegateComparison(LessThanOf(lvReceiver, lvOther));
  }

 private:
  static CKeltorValue* LessThanOf(T* lvReceiver, CKeltorValue* lvOther) {
    if constexpr (requires(T * t) { t->LessThanImpl(lvOther); })
      return lvReceiver->LessThanImpl(lvOther);
    else
      return lvReceiver->GetNotImplementedValue();
  }
  static CKeltorValue* LessThanOrEqualOf(T* lvReceiver, CKeltorValue* lvOther) {
    if constexpr (requires(T * t) { t->LessThanOrEqualImpl(lvOther); })
      return lvReceiver->LessThanOrEqualImpl(lvOther);
    else
      return lvReceiver->GetNotImplementedValue();
  }
};
