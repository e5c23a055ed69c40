#include "virizorave/objects/CRawPropertyAccess.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/values/CKVBool.h"
#include "virizorave/values/CKVColor.h"
#include "virizorave/values/CKVDate.h"
#include "virizorave/values/CKVDateDuration.h"
#include "virizorave/values/CKVFloat.h"
#include "virizorave/values/CKVFormatString.h"
#include "virizorave/values/CKVFrustum.h"
#include "virizorave/values/CKVInt.h"
#include "virizorave/values/CKVInt64.h"
#include "virizorave/values/CKVVec2D.h"
#include "virizorave/values/CKVVec3D.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

// What the value-class instances differ in: the class, the texts of their checks, reading and
// making the data, the default and the sum. kCanAdd false means "Not supported.".
template <typename T>
struct RawKind;

template <>
struct RawKind<int64_t> {
  using Value = CKVInt64;
  static constexpr const char* szCheck = "IsValueType<CKVInt64>()";
  static constexpr const char* szValueName = "lvInt64";
  static constexpr bool kCanAdd = true;
  static int64_t Read(const Value* lv) { return lv->GetValue(); }
  static KeltorValuePtr Make(CKeltorPool* pPool, int64_t n) { return CKVInt64::Create(pPool, n); }
  static int64_t Default() { return -1; }
  // Wraps in 64 bits, as integer sums do everywhere in the engine.
  static int64_t Add(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
  }
};

template <>
struct RawKind<float> {
  using Value = CKVFloat;
  static constexpr const char* szCheck = "IsValueType<CKVFloat>()";
  static constexpr const char* szValueName = "lvFloat";
  static constexpr bool kCanAdd = true;
  static float Read(const Value* lv) { return lv->GetValue(); }
  static KeltorValuePtr Make(CKeltorPool* pPool, float f) { return CKVFloat::Create(pPool, f); }
  static float Default() { return 0.0f; }
  static float Add(float a, float b) { return a + b; }
};

template <>
struct RawKind<bool> {
  using Value = CKVBool;
  static constexpr const char* szCheck = "IsValueType<CKVBool>()";
  static constexpr const char* szValueName = "lvBool";
  static constexpr bool kCanAdd = false;
  static bool Read(const Value* lv) { return lv->GetValue(); }
  static bool Default() { return false; }
  static bool Add(bool a, bool) { return a; }
};

template <>
struct RawKind<CZTVec2D> {
  using Value = CKVVec2D;
  static constexpr const char* szCheck = "IsValueType<CKVVec2D>()";
  static constexpr const char* szValueName = "lvVec2D";
  static constexpr bool kCanAdd = true;
  static CZTVec2D Read(const Value* lv) { return lv->GetValue(); }
  static KeltorValuePtr Make(CKeltorPool* pPool, const CZTVec2D& v) { return CKVVec2D::Create(pPool, v); }
  static CZTVec2D Default() { return CZTVec2D(0.0f, 0.0f); }
  static CZTVec2D Add(const CZTVec2D& a, const CZTVec2D& b) { return CZTVec2D(a.x + b.x, a.y + b.y); }
};

template <>
struct RawKind<CZTVec3D> {
  using Value = CKVVec3D;
  static constexpr const char* szCheck = "IsValueType<CKVVec3D>()";
  static constexpr const char* szValueName = "lvVec3D";
  static constexpr bool kCanAdd = true;
  static CZTVec3D Read(const Value* lv) { return lv->GetValue(); }
  static KeltorValuePtr Make(CKeltorPool* pPool, const CZTVec3D& v) { return CKVVec3D::Create(pPool, v); }
  static CZTVec3D Default() { return CZTVec3D(0.0f, 0.0f, 0.0f); }
  static CZTVec3D Add(const CZTVec3D& a, const CZTVec3D& b) { return CZTVec3D(a.x + b.x, a.y + b.y, a.z + b.z); }
};

template <>
struct RawKind<CColor> {
  using Value = CKVColor;
  static constexpr const char* szCheck = "IsValueType<CKVColor>()";
  static constexpr const char* szValueName = "lvColor";
  static constexpr bool kCanAdd = true;
  static CColor Read(const Value* lv) { return lv->GetValue(); }
  static KeltorValuePtr Make(CKeltorPool* pPool, const CColor& c) { return CKVColor::Create(pPool, c); }
  static CColor Default() { return CColor(1.0f, 1.0f, 1.0f, 1.0f); }
  // A tint adds light; it does not change how opaque the colour is.
  static CColor Add(const CColor& a, const CColor& b) { return CColor(a.r + b.r, a.g + b.g, a.b + b.b, a.a); }
};

template <>
struct RawKind<CFrustum> {
  using Value = CKVFrustum;
  static constexpr const char* szCheck = "IsValueType<CKVFrustum>()";
  static constexpr const char* szValueName = "lvFrustum";
  static constexpr bool kCanAdd = false;
  static CFrustum Read(const Value* lv) { return lv->GetValue(); }
  static KeltorValuePtr Make(CKeltorPool* pPool, const CFrustum& f) { return CKVFrustum::Create(pPool, f); }
  static CFrustum Default() { return CFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1000.0f); }
  static CFrustum Add(const CFrustum& a, const CFrustum&) { return a; }
};

template <>
struct RawKind<CDate> {
  using Value = CKVDate;
  static constexpr const char* szCheck = "IsValueType<CKVDate>()";
  static constexpr const char* szValueName = "lvDate";
  static constexpr bool kCanAdd = false;
  static CDate Read(const Value* lv) { return lv->GetValue(); }
  static KeltorValuePtr Make(CKeltorPool* pPool, const CDate& d) { return CKVDate::Create(pPool, d); }
  static CDate Default() { return CDate(); }
  static CDate Add(const CDate& a, const CDate&) { return a; }
};

template <>
struct RawKind<CDateDuration> {
  using Value = CKVDateDuration;
  static constexpr const char* szCheck = "IsValueType<CKVDateDuration>()";
  static constexpr const char* szValueName = "lvDateDuration";
  static constexpr bool kCanAdd = true;
  static CDateDuration Read(const Value* lv) { return lv->GetValue(); }
  static KeltorValuePtr Make(CKeltorPool* pPool, const CDateDuration& d) { return CKVDateDuration::Create(pPool, d); }
  static CDateDuration Default() { return CDateDuration(0); }
  static CDateDuration Add(const CDateDuration& a, const CDateDuration& b) {
    return CDateDuration(
        static_cast<int32_t>(static_cast<uint32_t>(a.GetNumDays()) + static_cast<uint32_t>(b.GetNumDays())));
  }
};

template <>
struct RawKind<keltor::TimePoint> {
  using Value = CKVDateTime;
  static constexpr const char* szCheck = "IsValueType<CKVDateTime>()";
  static constexpr const char* szValueName = "lvDate";
  static constexpr bool kCanAdd = false;
  static keltor::TimePoint Read(const Value* lv) { return keltor::TimePoint{lv->GetMicrosSinceEpoch()}; }
  static KeltorValuePtr Make(CKeltorPool* pPool, const keltor::TimePoint& t) {
    return CKVDateTime::Create(pPool, t.n64MicrosSinceEpoch);
  }
  static keltor::TimePoint Default() { return keltor::TimePoint{CKVTimeDuration::kNotADateTime}; }
  static keltor::TimePoint Add(const keltor::TimePoint& a, const keltor::TimePoint&) { return a; }
};

template <>
struct RawKind<keltor::TimeSpan> {
  using Value = CKVTimeDuration;
  static constexpr const char* szCheck = "IsValueType<CKVTimeDuration>()";
  static constexpr const char* szValueName = "lvDateDuration";
  static constexpr bool kCanAdd = true;
  static keltor::TimeSpan Read(const Value* lv) { return keltor::TimeSpan{lv->GetMicroseconds()}; }
  static KeltorValuePtr Make(CKeltorPool* pPool, const keltor::TimeSpan& t) {
    return CKVTimeDuration::Create(pPool, t.n64Microseconds);
  }
  static keltor::TimeSpan Default() { return keltor::TimeSpan{0}; }
  static keltor::TimeSpan Add(const keltor::TimeSpan& a, const keltor::TimeSpan& b) {
    return keltor::TimeSpan{CKVTimeDuration::Add(a.n64Microseconds, b.n64Microseconds)};
  }
};

template <>
struct RawKind<CFormatString*> {
  using Value = CKVFormatString;
  static constexpr const char* szCheck = "IsValueType<CKVFormatString>()";
  static constexpr const char* szValueName = "lvFormatString";
  static constexpr bool kCanAdd = false;
  // The value's own format string, not a copy: the slot keeps it alive.
  static CFormatString* Read(const Value* lv) { return lv->GetFormatString(); }
  static CFormatString* Default() { return nullptr; }
  static CFormatString* Add(CFormatString* a, CFormatString*) { return a; }
};

bool CheckSlot(const PropData* pPropData, const zt::LogSite& site = zt::LogSite()) {
  if (pPropData) return true;
  zt_LogIsNull("m_pPropData", site);
  return false;
}

void LogNotSupported(const zt::LogSite& site = zt::LogSite()) {
  if (g_LogSrc_Virizorave.Admits(ZT_LOG_ERROR)) zt_Log(&g_LogSrc_Virizorave, ZT_LOG_ERROR, site, "Not supported.");
}

}  // namespace

// ---- Shared by every instance.

template <typename T>
KeltorPtr<CKeltorValue> CRawPropertyAccess<T>::GetValue() const {
  return KeltorPtr<CKeltorValue>(m_pPropData->GetValue());
}

template <typename T>
bool CRawPropertyAccess<T>::SetValue(CKeltorValue* lvValue) {
  return m_pPropData->SetValue(lvValue);
}

template <typename T>
bool CRawPropertyAccess<T>::IsValueNull() const {
  return m_pPropData->IsValueNull();
}

template <typename T>
CKeltorPool* CRawPropertyAccess<T>::GetPool() const {
  return m_pPropData->GetPool();
}

template <typename T>
CKeltorValue* CRawPropertyAccess<T>::Null() const {
  CKeltorPool* pPool = GetPool();
  return pPool ? pPool->GetNull() : nullptr;
}

template <typename T>
CKeltorValue* CRawPropertyAccess<T>::BoolValue(bool bValue) const {
  CKeltorPool* pPool = GetPool();
  return pPool ? pPool->GetBool(bValue) : nullptr;
}

// ---- The value-class pattern.

template <typename T>
T CRawPropertyAccess<T>::GetDefaultValue() {
  return RawKind<T>::Default();
}

template <typename T>
T CRawPropertyAccess<T>::GetRawValue() const {
  using Kind = RawKind<T>;
  if (!CheckSlot(m_pPropData)) return Kind::Default();
  if (!m_pPropData->IsValueType<typename Kind::Value>()) {
    zt_LogIsFalse(Kind::szCheck);
    return Kind::Default();
  }
  if (IsValueNull()) return Kind::Default();
  const auto* lvValue = KeltorCast<typename Kind::Value>(m_pPropData->GetValue());
  if (!lvValue) {
    zt_LogIsNull(Kind::szValueName);
    return Kind::Default();
  }
  return Kind::Read(lvValue);
}

template <typename T>
bool CRawPropertyAccess<T>::SetRawValue(const T& value) {
  using Kind = RawKind<T>;
  if (!CheckSlot(m_pPropData)) return false;
  if (!m_pPropData->IsValueType<typename Kind::Value>()) {
    zt_LogIsFalse(Kind::szCheck);
    return false;
  }
  KeltorValuePtr lvValue = Kind::Make(GetPool(), value);
  if (!lvValue) {
    zt_LogCreationFailed(Kind::szValueName);
    return false;
  }
  return SetValue(lvValue);
}

template <typename T>
bool CRawPropertyAccess<T>::IncRawValue(const T& delta) {
  if (!RawKind<T>::kCanAdd) {
    LogNotSupported();
    return false;
  }
  return SetRawValue(RawKind<T>::Add(GetRawValue(), delta));
}

// ---- float: its own message for a slot of another type.

template <>
float CRawPropertyAccess<float>::GetRawValue() const {
  if (!CheckSlot(m_pPropData)) return 0.0f;
  if (!m_pPropData->IsValueType<CKVFloat>()) {
    CZTString strSlot;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%s is not of type float", m_pPropData->GetDebugString(strSlot).c_str());
    return 0.0f;
  }
  if (IsValueNull()) return 0.0f;
  const CKVFloat* lvFloat = KeltorCast<CKVFloat>(m_pPropData->GetValue());
  if (!lvFloat) {
    zt_LogIsNull("lvFloat");
    return 0.0f;
  }
  return lvFloat->GetValue();
}

// ---- bool: the pool's shared true and false.

template <>
bool CRawPropertyAccess<bool>::SetRawValue(const bool& bValue) {
  if (!CheckSlot(m_pPropData)) return false;
  if (!m_pPropData->IsValueType<CKVBool>()) {
    zt_LogIsFalse("IsValueType<CKVBool>()");
    return false;
  }
  return SetValue(BoolValue(bValue));
}

// ---- CFormatString*: null stores the null value.

template <>
bool CRawPropertyAccess<CFormatString*>::SetRawValue(CFormatString* const& lpObjFormatString) {
  if (!CheckSlot(m_pPropData)) return false;
  if (!m_pPropData->IsValueType<CKVFormatString>()) {
    zt_LogIsFalse("IsValueType<CKVFormatString>()");
    return false;
  }
  if (!lpObjFormatString) return SetValue(Null());
  KeltorPtr<CKVFormatString> lvFormatString = CKVFormatString::Create(GetPool(), lpObjFormatString);
  if (!lvFormatString) {
    zt_LogCreationFailed("lvFormatString");
    return false;
  }
  return SetValue(lvFormatString.get());
}

// ---- int: numbers, objects and definitions by their IDs.

template <>
int32_t CRawPropertyAccess<int32_t>::GetDefaultValue() {
  return -1;
}

template <>
int32_t CRawPropertyAccess<int32_t>::GetRawValue() const {
  if (!CheckSlot(m_pPropData)) return -1;
  if (IsValueNull()) return -1;
  CKeltorValue* lvValue = m_pPropData->GetValue();
  if (const CKVInt* lvInt = KeltorCast<CKVInt>(lvValue)) return lvInt->GetValue();
  if (const CZTObject* lvObject = KeltorCast<CZTObject>(lvValue)) return lvObject->GetObjectID();
  if (const CKVObjectDef* lvObjDef = KeltorCast<CKVObjectDef>(lvValue)) return lvObjDef->GetTypeID();
  // Enumeration values answer their number here once the engine has them.
  CZTString strSlot;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't convert value %s into an int in %s",
         CKeltorValue::SafeToDebugString(lvValue).c_str(), m_pPropData->GetDebugString(strSlot).c_str());
  return -1;
}

template <>
bool CRawPropertyAccess<int32_t>::SetRawValue(const int32_t& rObjValue) {
  if (!CheckSlot(m_pPropData)) return false;
  CKeltorPool* pPool = GetPool();
  if (m_pPropData->IsValueType<CKVInt>()) {
    KeltorPtr<CKVInt> lvInt = CKVInt::Create(pPool, rObjValue);
    if (!lvInt) {
      zt_LogCreationFailed("lvInt");
      return false;
    }
    return SetValue(lvInt.get());
  }
  const bool bObject = m_pPropData->IsValueType<CZTObject>();
  if (bObject || m_pPropData->IsValueType<CKVObjectDef>()) {
    if (rObjValue == -1) return SetValue(Null());
    CObjectManager* lpOM = pPool ? pPool->GetObjectManager() : nullptr;
    if (!ZT_CHECK_NOT_NULL(lpOM)) return false;
    if (bObject) {
      if (!ZT_CHECK(lpOM->IsValidObjectID(rObjValue))) return false;
      CZTObject* lvObject = lpOM->GetObjectA(rObjValue);
      if (!ZT_CHECK_NOT_NULL(lvObject)) return false;
      return SetValue(lvObject);
    }
    if (!ZT_CHECK(lpOM->IsValidTypeID(rObjValue))) return false;
    CKVObjectDef* lvObjDef = lpOM->GetObjectDef(rObjValue);
    if (!ZT_CHECK_NOT_NULL(lvObjDef)) return false;
    return SetValue(lvObjDef);
  }
  // Slots declared "Enum" store a new enumeration value here once the engine has them.
  CZTString strSlot;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Can't set value of property of type %s as an int in %s",
         CKeltorValue::SafeToDebugString(m_pPropData->GetValue()).c_str(),
         m_pPropData->GetDebugString(strSlot).c_str());
  return false;
}

template <>
bool CRawPropertyAccess<int32_t>::IncRawValue(const int32_t& nDelta) {
  // A slot without a value counts from -1, the "no value" number.
  return SetRawValue(static_cast<int32_t>(static_cast<uint32_t>(GetRawValue()) + static_cast<uint32_t>(nDelta)));
}

template class CRawPropertyAccess<int32_t>;
template class CRawPropertyAccess<int64_t>;
template class CRawPropertyAccess<float>;
template class CRawPropertyAccess<bool>;
template class CRawPropertyAccess<CZTVec2D>;
template class CRawPropertyAccess<CZTVec3D>;
template class CRawPropertyAccess<CColor>;
template class CRawPropertyAccess<CFrustum>;
template class CRawPropertyAccess<CDate>;
template class CRawPropertyAccess<CDateDuration>;
template class CRawPropertyAccess<keltor::TimePoint>;
template class CRawPropertyAccess<keltor::TimeSpan>;
template class CRawPropertyAccess<CFormatString*>;
