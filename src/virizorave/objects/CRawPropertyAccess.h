// CRawPropertyAccess<T>: reads and writes one property slot as plain native data while the slot
// keeps engine values. Native getters and setters take the slot of their expected property and
// wrap it for the call:
//
//   int32_t CUnit::GetHP() const { return GetPropValue<int32_t>(CLASS_SPEC, EP_HP); }
//   PropData* pSlot = GetProperty(CLASS_SPEC, EP_HP);
//   int32_t nHP = pSlot ? CRawPropertyAccess<int32_t>(pSlot).GetRawValue()
//                       : CRawPropertyAccess<int32_t>::GetDefaultValue();
//   CRawPropertyAccess<int32_t>(pSlot).IncRawValue(-5);
//
// Getters log and answer GetDefaultValue when the slot is missing or holds something else;
// setters log and answer false. The wrapper neither counts nor owns the slot: the caller keeps the
// owning object alive while it uses one. Instances exist for int32_t, int64_t, float, bool,
// CZTVec2D, CZTVec3D, CColor, CFrustum, CDate, CDateDuration, keltor::TimePoint,
// keltor::TimeSpan and CFormatString*.
#pragma once

#include <cstdint>

#include "virizorave/core/KeltorPtr.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/values/CKVDateTime.h"
#include "virizorave/values/CKVTimeDuration.h"
#include "ztcommon/CDate.h"
#include "ztcommon/ZTTextForms.h"

class CFormatString;
class CKeltorPool;
class CKeltorValue;
class PropData;

template <typename T>
class CRawPropertyAccess {
 public:
  explicit CRawPropertyAccess(PropData* pPropData) : m_pPropData(pPropData) {}

  T GetRawValue() const;
  bool SetRawValue(const T& value);
  // The current value plus the delta, stored through SetRawValue; "Not supported." for kinds
  // that have no sum.
  bool IncRawValue(const T& delta);
  // What stands for "no value".
  static T GetDefaultValue();

 protected:
  KeltorPtr<CKeltorValue> GetValue() const;
  bool SetValue(CKeltorValue* lvValue);
  bool SetValue(const KeltorPtr<CKeltorValue>& lvValue) { return SetValue(lvValue.get()); }
  bool IsValueNull() const;
  CKeltorPool* GetPool() const;
  CKeltorValue* Null() const;
  CKeltorValue* BoolValue(bool bValue) const;

  PropData* m_pPropData;
};

// Where an instance differs from the value-class pattern.
template <>
int32_t CRawPropertyAccess<int32_t>::GetRawValue() const;
template <>
bool CRawPropertyAccess<int32_t>::SetRawValue(const int32_t& rObjValue);
template <>
bool CRawPropertyAccess<int32_t>::IncRawValue(const int32_t& nDelta);
template <>
int32_t CRawPropertyAccess<int32_t>::GetDefaultValue();
template <>
float CRawPropertyAccess<float>::GetRawValue() const;
template <>
bool CRawPropertyAccess<bool>::SetRawValue(const bool& bValue);
template <>
bool CRawPropertyAccess<CFormatString*>::SetRawValue(CFormatString* const& lpObjFormatString);

extern template class CRawPropertyAccess<int32_t>;
extern template class CRawPropertyAccess<int64_t>;
extern template class CRawPropertyAccess<float>;
extern template class CRawPropertyAccess<bool>;
extern template class CRawPropertyAccess<CZTVec2D>;
extern template class CRawPropertyAccess<CZTVec3D>;
extern template class CRawPropertyAccess<CColor>;
extern template class CRawPropertyAccess<CFrustum>;
extern template class CRawPropertyAccess<CDate>;
extern template class CRawPropertyAccess<CDateDuration>;
extern template class CRawPropertyAccess<keltor::TimePoint>;
extern template class CRawPropertyAccess<keltor::TimeSpan>;
extern template class CRawPropertyAccess<CFormatString*>;

// The single-storage slot of the expectation, converted; a missing slot reaches the accessor,
// which reports it and answers its default.
template <typename T>
T CZTObject::GetPropValue(const CClassSpecification* pClass, int32_t nIndex) const {
  return CRawPropertyAccess<T>(GetSafePropSingle(pClass, nIndex)).GetRawValue();
}

template <typename T>
bool CZTObject::SetPropValue(const CClassSpecification* pClass, int32_t nIndex, const T& value) {
  return CRawPropertyAccess<T>(GetSafePropSingle(pClass, nIndex)).SetRawValue(value);
}
