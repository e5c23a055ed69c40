// What the 2D and 3D vector values share: component-wise arithmetic over a vector's components as an
// array, the built-in property getter, and CKVVecValue, the base of both value classes.
//
//   CZTVec3D vHalf = keltor::VecMap(v, [](float c) { return c / 2; });
//   float fMagSqr = keltor::VecDot(v, v);
//   class CKVVec2D : public CKVVecValue<CKVVec2D, CZTVec2D> { ... };
//
// Sums run from the first component to the last, so results keep the bits of the written-out forms.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/core/KeltorValueInterfaces.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"
#include "ztcommon/ZTTextForms.h"

namespace keltor {

// The operand as a float when it converts to one in lvSelf's pool (ints, int64s, floats).
bool ConvertToFloatOperand(CKeltorValue* lvSelf, CKeltorValue* lvOther, float& rfOut);
// Flips the sign bit, so that 0 becomes -0.
float FlipSign(float f);
// The 32 bits of a float as an unsigned number.
uint32_t FloatBits(float f);

inline std::array<float, 2> VecComponents(const CZTVec2D& v) { return {v.x, v.y}; }
inline std::array<float, 3> VecComponents(const CZTVec3D& v) { return {v.x, v.y, v.z}; }
inline CZTVec2D VecFromComponents(const std::array<float, 2>& a) { return CZTVec2D(a[0], a[1]); }
inline CZTVec3D VecFromComponents(const std::array<float, 3>& a) { return CZTVec3D(a[0], a[1], a[2]); }

// Each component through fn.
template <typename V, typename F>
V VecMap(const V& v, F fn) {
  auto a = VecComponents(v);
  for (float& c : a) c = fn(c);
  return VecFromComponents(a);
}

// fn of each pair of components.
template <typename V, typename F>
V VecZip(const V& v, const V& w, F fn) {
  auto a = VecComponents(v);
  const auto b = VecComponents(w);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = fn(a[i], b[i]);
  return VecFromComponents(a);
}

template <typename V>
float VecDot(const V& v, const V& w) {
  const auto a = VecComponents(v);
  const auto b = VecComponents(w);
  float fSum = a[0] * b[0];
  for (std::size_t i = 1; i < a.size(); ++i) fSum += a[i] * b[i];
  return fSum;
}

template <typename V>
float VecMagSqr(const V& v) {
  return VecDot(v, v);
}

// Taken in double and rounded once, as the "magnitude" property answers it.
template <typename V>
float VecMagnitude(const V& v) {
  return static_cast<float>(std::sqrt(static_cast<double>(VecMagSqr(v))));
}

// The sum of the components' bit patterns, wrapping.
template <typename V>
uint32_t VecBitsSum(const V& v) {
  uint32_t nSum = 0;
  for (float c : VecComponents(v)) nSum += std::bit_cast<uint32_t>(c);
  return nSum;
}

// A built-in property of a vector value: fnGet of lvSelf's vector as a Float, or NotImplemented with
// szWrongType logged when lvSelf is not a TVec. Reports name the getter that calls this.
template <typename TVec, typename F>
KeltorPtr<CKeltorValue> VecProperty(CKeltorPool* lpObjPool, CKeltorValue* lvSelf, const char* szWrongType, F fnGet,
                                    const zt::LogSite& site = zt::LogSite()) {
  if (!zt_Checked(lpObjPool != nullptr, &zt_LogIsNull, "lpObjPool", site)) return nullptr;
  if (!zt_Checked(lvSelf != nullptr, &zt_LogIsNull, "lvSelf", site))
    return KeltorPtr<CKeltorValue>(lpObjPool->GetNotImplemented());
  TVec* lvVec = KeltorCast<TVec>(lvSelf);
  if (!lvVec) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "%s", szWrongType);
    return KeltorPtr<CKeltorValue>(lpObjPool->GetNotImplemented());
  }
  KeltorPtr<CKVFloat> lvFloat = CKVFloat::Create(lpObjPool, fnGet(lvVec->GetValue()));
  if (!zt_Checked(lvFloat != nullptr, &zt_LogIsNull, "lvFloat", site)) return nullptr;
  return lvFloat;
}

}  // namespace keltor


// The base of the vector values T holding a V: what both answer alike. T provides
// Create(pool, V), Create(pool) for the zero vector, and IsVectorOperand, true for the vector
// operands that scaling and dividing refuse. Reports of shared code name the caller passed in.
template <typename T, typename V>
class CKVVecValue : public CKeltorValue {
 public:
  const V& GetValue() const { return m_vValue; }
  CZTString ToDebugString() const override {
    return StringPrintf("[%s %s]", GetTypeData()->GetName(), m_vValue.ToString().c_str());
  }

  CKeltorValue* EqualsImpl(CKeltorValue* lvOther) {
    const T* lvVec = KeltorCast<T>(lvOther);
    if (!lvVec) return GetNotImplementedValue();
    return GetBoolValue(m_vValue == lvVec->GetValue());
  }
  KeltorPtr<CKeltorValue> NegativeImpl() { return T::Create(GetPool(), keltor::VecMap(m_vValue, keltor::FlipSign)); }
  KeltorPtr<CKeltorValue> PlusImpl(CKeltorValue* lvOther) { return Zip(lvOther, std::plus<float>()); }
  KeltorPtr<CKeltorValue> MinusImpl(CKeltorValue* lvOther) { return Zip(lvOther, std::minus<float>()); }
  KeltorPtr<CKeltorValue> ReflectedMultiplyImpl(CKeltorValue* lvOther) {
    float f = 0.0f;
    if (T::IsVectorOperand(lvOther) || !keltor::ConvertToFloatOperand(this, lvOther, f))
      return keltor::CountedNotImplemented(this);
    return T::Create(GetPool(), keltor::VecMap(m_vValue, [f](float c) { return f * c; }));
  }
  static KeltorPtr<CKeltorValue> GetDefaultValueImpl(CKeltorPool* pPool, CKeltorValue* /*lvRestriction*/) {
    return T::Create(pPool);
  }
  KeltorPtr<CKVString> ToValueStringImpl(const CParseContext& /*rContext*/) {
    return GetString(m_vValue.ToString().c_str());
  }
  int32_t GetHashCodeImpl() { return static_cast<int32_t>(keltor::VecBitsSum(m_vValue)); }

  // The vector of a "[x, y]" or "[x, y, z]" text, or false.
  static bool ParseText(const CZTString& str, V& rvOut) {
    auto af = keltor::VecComponents(V());
    if (!CKVFloat::ParseNumberList(str, static_cast<int32_t>(af.size()), af.data())) return false;
    rvOut = keltor::VecFromComponents(af);
    return true;
  }

 protected:
  // The vector divided by a number; a zero divisor answers the zero vector with a warning.
  KeltorPtr<CKeltorValue> DivideBy(CKeltorValue* lvOther, const zt::LogSite& site = zt::LogSite()) {
    if (!lvOther) {
      LogCheck("Handed in NULL %s to %s", "lvOther", site);
      return nullptr;
    }
    float f = 0.0f;
    if (T::IsVectorOperand(lvOther) || !keltor::ConvertToFloatOperand(this, lvOther, f))
      return keltor::CountedNotImplemented(this);
    if (f == 0.0f) {
      ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_WARN, site, "Tried to divide %s by 0", ToSafeDebugCStr());
      return T::Create(GetPool());
    }
    return T::Create(GetPool(), keltor::VecMap(m_vValue, [f](float c) { return c / f; }));
  }
  V m_vValue;

 private:
  template <typename F>
  KeltorPtr<CKeltorValue> Zip(CKeltorValue* lvOther, F fn) {
    const T* lvVec = KeltorCast<T>(lvOther);
    if (!lvVec) return keltor::CountedNotImplemented(this);
    return T::Create(GetPool(), keltor::VecZip(m_vValue, lvVec->GetValue(), fn));
  }
};
