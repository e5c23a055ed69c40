// What the interface kinds' templates share: the check for a missing receiving value and the
// answers a template gives on behalf of a class that leaves an operation out.
//
//   KeltorValuePtr GetNext(CKeltorValue* lvValue) override {
//     T* lvReceiver = keltor::ReceiverAs<T>(lvValue);   // logs when lvValue is null
//     return lvReceiver ? lvReceiver->GetNextImpl() : nullptr;
//   }
#pragma once

#include "virizorave/core/CKeltorInterface.h"
#include "virizorave/core/CKeltorValue.h"

namespace keltor {
// "Called on value %s of invalid type." for a template operation reached without a value.
void LogCalledOnInvalidValue(const CKeltorValue* lvValue);
// The receiving value's not-implemented value, with one reference for the caller.
KeltorPtr<CKeltorValue> CountedNotImplemented(const CKeltorValue* lvValue);
// A boolean comparison result turned into its opposite; any other result passed on unchanged.
CKeltorValue* NegateComparison(CKeltorValue* lvResult);

// The receiving value as the template's class T; null, after LogCalledOnInvalidValue, without one.
template <typename T>
T* ReceiverAs(CKeltorValue* lvValue) {
  if (!lvValue) [[unlikely]] {
    LogCalledOnInvalidValue(lvValue);
    return nullptr;
  }
  return static_cast<T*>(lvValue);
}
}  // namespace keltor
