#include "virizorave/io/CKeltorStream.h"

#include <array>

#include "virizorave/io/CReplicator.h"
#include "virizorave/objects/CObjectManager.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/core/CKeltorAsymmetricStreamingInterface.h"
#include "virizorave/core/CKeltorStreamingInterface.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/modules/CModuleID.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

// The float records of the stream, each as one little-endian block, so that a short read leaves
// every field of the record as it was.
namespace keltor {
namespace {

template <std::size_t N>
void PutFloats(const std::array<float, N>& arr, uint8_t* pb) {
  for (std::size_t i = 0; i < N; ++i) LittleEndian<float>::Put(arr[i], pb + 4 * i);
}
template <std::size_t N>
std::array<float, N> GetFloats(const uint8_t* pb) {
  std::array<float, N> arr{};
  for (std::size_t i = 0; i < N; ++i) arr[i] = LittleEndian<float>::Get(pb + 4 * i);
  return arr;
}

}  // namespace

template <>
struct LittleEndian<CColor> {
  static constexpr std::size_t kSize = 16;
  static void Put(const CColor& r, uint8_t* pb) { PutFloats<4>({r.r, r.g, r.b, r.a}, pb); }
  static CColor Get(const uint8_t* pb) {
    const auto a = GetFloats<4>(pb);
    CColor c;
    c.r = a[0], c.g = a[1], c.b = a[2], c.a = a[3];
    return c;
  }
};
template <>
struct LittleEndian<CFrustum> {
  static constexpr std::size_t kSize = 24;
  static void Put(const CFrustum& r, uint8_t* pb) { PutFloats<6>({r.left, r.right, r.top, r.bottom, r.near, r.far}, pb); }
  static CFrustum Get(const uint8_t* pb) {
    const auto a = GetFloats<6>(pb);
    CFrustum f;
    f.left = a[0], f.right = a[1], f.top = a[2], f.bottom = a[3], f.near = a[4], f.far = a[5];
    return f;
  }
};
template <>
struct LittleEndian<CZTVec2D> {
  static constexpr std::size_t kSize = 8;
  static void Put(const CZTVec2D& r, uint8_t* pb) { PutFloats<2>({r.x, r.y}, pb); }
  static CZTVec2D Get(const uint8_t* pb) {
    const auto a = GetFloats<2>(pb);
    CZTVec2D v;
    v.x = a[0], v.y = a[1];
    return v;
  }
};
template <>
struct LittleEndian<CZTVec3D> {
  static constexpr std::size_t kSize = 12;
  static void Put(const CZTVec3D& r, uint8_t* pb) { PutFloats<3>({r.x, r.y, r.z}, pb); }
  static CZTVec3D Get(const uint8_t* pb) {
    const auto a = GetFloats<3>(pb);
    CZTVec3D v;
    v.x = a[0], v.y = a[1], v.z = a[2];
    return v;
  }
};
template <>
struct LittleEndian<CDate> {
  static constexpr std::size_t kSize = 4;
  static void Put(const CDate& r, uint8_t* pb) { LittleEndian<int32_t>::Put(r.GetDaysSince1400(), pb); }
  static CDate Get(const uint8_t* pb) { return CDate(LittleEndian<int32_t>::Get(pb)); }
};
template <>
struct LittleEndian<CDateDuration> {
  static constexpr std::size_t kSize = 4;
  static void Put(const CDateDuration& r, uint8_t* pb) { LittleEndian<int32_t>::Put(r.GetNumDays(), pb); }
  static CDateDuration Get(const uint8_t* pb) { return CDateDuration(LittleEndian<int32_t>::Get(pb)); }
};

}  // namespace keltor

namespace {

bool CheckHandedIn(const void* pv, const char* szExpr, const zt::LogSite& site = zt::LogSite()) {
  return zt_Checked(pv != nullptr, &zt_LogHandedInNull, szExpr, site);
}

}  // namespace

CKeltorStream::CKeltorStream(CKeltorPool* pPool, CReplicator* pReplicator, CSimpleStream* pSimpleStream)
    : m_spPool(pPool), m_pReplicator(pReplicator), m_pSimpleStream(pSimpleStream) {}

CKeltorStream::CKeltorStream(CKeltorPool* pPool, std::vector<uint8_t> vecBytes)
    : m_spPool(pPool), m_upOwnStream(std::make_unique<CSimpleStream_Memory>(std::move(vecBytes))) {
  m_pSimpleStream = m_upOwnStream.get();
}

CKeltorStream::~CKeltorStream() = default;

template <typename T>
bool CKeltorStream::ApplyFixed(T& rValue) {
  if (!ZT_CHECK_NOT_NULL(m_pSimpleStream)) return false;
  if (IsWriting()) {
    if (!m_pSimpleStream->WriteValue<T>(rValue)) {
      zt_LogCallFailed("m_pSimpleStream->WriteValue<_ValueType>(rValue)");
      return false;
    }
  } else if (!m_pSimpleStream->ReadValue<T>(rValue)) {
    zt_LogCallFailed("m_pSimpleStream->ReadValue<_ValueType>(rValue)");
    return false;
  }
  return true;
}

bool CKeltorStream::ApplyStream(CDateDuration& rDuration) { return ApplyFixed(rDuration); }
bool CKeltorStream::ApplyStream(CDate& rDate) { return ApplyFixed(rDate); }
bool CKeltorStream::ApplyStream(CFrustum& rFrustum) { return ApplyFixed(rFrustum); }
bool CKeltorStream::ApplyStream(CZTVec3D& rVector) { return ApplyFixed(rVector); }
bool CKeltorStream::ApplyStream(CZTVec2D& rVector) { return ApplyFixed(rVector); }
bool CKeltorStream::ApplyStream(CColor& rColor) { return ApplyFixed(rColor); }
bool CKeltorStream::ApplyStream(uint8_t& rValue) { return ApplyFixed(rValue); }
bool CKeltorStream::ApplyStream(uint64_t& rValue) { return ApplyFixed(rValue); }
bool CKeltorStream::ApplyStream(float& rfValue) { return ApplyFixed(rfValue); }
bool CKeltorStream::ApplyStream(int64_t& rn64Value) { return ApplyFixed(rn64Value); }
bool CKeltorStream::ApplyStream(uint32_t& ruValue) { return ApplyFixed(ruValue); }
bool CKeltorStream::ApplyStream(int32_t& rnValue) { return ApplyFixed(rnValue); }
bool CKeltorStream::ApplyStream(bool& rbValue) { return ApplyFixed(rbValue); }

bool CKeltorStream::ApplyStream(PropData& rPropData) { return rPropData.ApplyStream(this); }

// ---- Writing

const std::vector<uint8_t>& CKeltorStream_Write::GetBytes() const {
  static const std::vector<uint8_t> s_vecNone;
  return GetOwnStream() ? GetOwnStream()->GetBytes() : s_vecNone;
}

bool CKeltorStream_Write::ApplyStream(KeltorPtr<CKeltorValue>& rlvValue) {
  if (!CheckHandedIn(rlvValue.get(), "rlvValue")) return false;
  KeltorPtr<CKVType> lvType(rlvValue->GetType());
  if (!ApplyStream(lvType)) {
    zt_LogCallFailed("ApplyStream(lvType)");
    return false;
  }
  ZT_LOG(g_LogSrc_Streaming, ZT_LOG_INFO, "CKeltorValue type: %s", CKeltorValue::ToSafeDebugCStr(lvType.get()));
  if (lvType->GetInterface<CKeltorStreamingInterface>()) {
    if (!keltor::ApplyStream(rlvValue.get(), *this)) {
      zt_LogCallFailed("rlvValue->ApplyStream(this)");
      return false;
    }
    return true;
  }
  if (lvType->GetInterface<CKeltorAsymmetricStreamingInterface>()) {
    if (!keltor::WriteToStream(rlvValue.get(), *this)) {
      zt_LogCallFailed("rlvValue->WriteToStream(this)");
      return false;
    }
    return true;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Didn't know how to stream value %s",
         CKeltorValue::ToSafeDebugCStr(rlvValue.get()));
  return false;
}

bool CKeltorStream_Write::ApplyStream(KeltorPtr<CKVObjectDef>& rlvObjDef) {
  if (!CheckHandedIn(rlvObjDef.get(), "rlvObjDef")) return false;
  // The definition carries its module as a module number already.
  int32_t nModuleID = rlvObjDef->GetModuleID();
  if (!ApplyStream(nModuleID)) {
    zt_LogCallFailed("ApplyStream(objModuleID)");
    return false;
  }
  int32_t nNameSpaceTypeID = rlvObjDef->GetTypeID();
  if (!ApplyStream(nNameSpaceTypeID)) {
    zt_LogCallFailed("ApplyStream(nNameSpaceTypeID)");
    return false;
  }
  return true;
}

bool CKeltorStream_Write::ApplyStream(KeltorPtr<CKVType>& rlvType) {
  if (!CheckHandedIn(rlvType.get(), "rlvType")) return false;
  CModuleID objModuleID = rlvType->GetModuleID();
  if (!ApplyStream(objModuleID)) {
    zt_LogCallFailed("ApplyStream(objModuleID)");
    return false;
  }
  int32_t nNameSpaceTypeID = rlvType->GetNameSpaceTypeID();
  if (!ApplyStream(nNameSpaceTypeID)) {
    zt_LogCallFailed("ApplyStream(nNameSpaceTypeID)");
    return false;
  }
  return true;
}

bool CKeltorStream_Write::ApplyStream(CModuleID& rModuleID) {
  int32_t nModuleID = rModuleID.GetModuleIndex();
  if (!ApplyStream(nModuleID)) {
    zt_LogCallFailed("ApplyStream(nModuleID)");
    return false;
  }
  return true;
}

bool CKeltorStream_Write::ApplyStream(KeltorPtr<CKVString>& rlvString) {
  if (!ZT_CHECK_NOT_NULL_AS(GetSimpleStream(), "m_pSimpleStream")) return false;
  if (!GetSimpleStream()->WriteString(rlvString.get())) {
    zt_LogCallFailed("m_pSimpleStream->WriteString(rlvStrValue.get())");
    return false;
  }
  return true;
}

// ---- Reading

std::size_t CKeltorStream_Read::GetPosition() const { return GetOwnStream() ? GetOwnStream()->GetPosition() : 0; }

bool CKeltorStream_Read::ApplyStream(KeltorPtr<CKeltorValue>& rlvValue) {
  KeltorPtr<CKVType> lvType;
  if (!ApplyStream(lvType)) {
    zt_LogCallFailed("ApplyStream(lvType)");
    return false;
  }
  if (!ZT_CHECK_NOT_NULL(lvType)) return false;
  if (!ZT_CHECK_NOT_NULL_AS(GetPool(), "m_spPool")) return false;
  ZT_LOG(g_LogSrc_Streaming, ZT_LOG_INFO, "CKeltorValue type: %s", CKeltorValue::ToSafeDebugCStr(lvType.get()));
  if (lvType->GetInterface<CKeltorStreamingInterface>()) {
    rlvValue = lvType->CreateEmptyValue();
    if (!rlvValue) {
      zt_LogCreationFailed("rlvValue");
      return false;
    }
    if (!keltor::ApplyStream(rlvValue.get(), *this)) {
      zt_LogCallFailed("rlvValue->ApplyStream(this)");
      return false;
    }
    return true;
  }
  if (lvType->GetInterface<CKeltorAsymmetricStreamingInterface>()) {
    rlvValue = lvType->ReadFromStream(this);
    if (!rlvValue) ZT_LOG(g_LogSrc_Streaming, ZT_LOG_INFO, "Streamed a NULL value");
    return true;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Didn't know how to stream a value of type %s",
         CKeltorValue::ToSafeDebugCStr(lvType.get()));
  return false;
}

bool CKeltorStream_Read::ApplyStream(KeltorPtr<CKVObjectDef>& rlvObjDef) { return ReadObjectDef(rlvObjDef, true); }

bool CKeltorStream_Read::ApplyStream(KeltorPtr<CKVType>& rlvType) { return ReadType(rlvType); }

bool CKeltorStream_Read::ApplyStream(CModuleID& rModuleID) { return ReadModuleID(rModuleID, true); }

bool CKeltorStream_Read::ApplyStream(KeltorPtr<CKVString>& rlvString) {
  if (!ZT_CHECK_NOT_NULL_AS(GetSimpleStream(), "m_pSimpleStream")) return false;
  KeltorPtr<CKVString> lvStrValue = GetSimpleStream()->ReadString(GetPool());
  if (!ZT_CHECK_NOT_NULL_AS(lvStrValue, "rlvStrValue")) return false;
  rlvString = lvStrValue;
  return true;
}

bool CKeltorStream_Read::ReadModuleID(CModuleID& rModuleID, bool bLoadModuleIfNecessary) {
  int32_t nRemoteModuleID = -1;
  if (!ApplyStream(nRemoteModuleID)) {
    zt_LogCallFailed("ApplyStream(nRemoteModuleID)");
    return false;
  }
  // Built-in types and values stream outside connections too (saved values, tests), so the
  // number -1 needs no replicator; every other number is the peer's and only its table maps it.
  if (nRemoteModuleID == -1) {
    rModuleID.Clear();
    return true;
  }
  if (!ZT_CHECK_NOT_NULL_AS(GetReplicator(), "m_pReplicator")) return false;
  rModuleID = GetReplicator()->Modules().GetLocalModuleID(nRemoteModuleID, bLoadModuleIfNecessary);
  if (bLoadModuleIfNecessary && !ZT_CHECK_AS(rModuleID.IsValid(), "rModuleID.IsValid()")) return false;
  return true;
}

bool CKeltorStream_Read::ReadType(KeltorPtr<CKVType>& rlvType) {
  CModuleID objModuleID;
  if (!ReadModuleID(objModuleID, true)) {
    zt_LogCallFailed("ReadModuleID(objModuleID, bLoadModuleIfNecessary)");
    return false;
  }
  int32_t nNameSpaceTypeID = -1;
  if (!ApplyStream(nNameSpaceTypeID)) {
    zt_LogCallFailed("ApplyStream(nNameSpaceTypeID)");
    return false;
  }
  if (objModuleID.IsValid()) {
    // Seam: the type is the module name space's type of that ID, once name spaces file the types
    // of their modules; until then no module type can be found here.
    zt_LogIsNull("rlvType");
    return false;
  }
  CKeltorPool* pPool = GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return false;
  KeltorPtr<CKVType> lvType = pPool->GetBuiltinType(nNameSpaceTypeID);
  if (!ZT_CHECK_NOT_NULL_AS(lvType, "rlvType")) return false;
  rlvType = lvType;
  return true;
}

bool CKeltorStream_Read::ReadObjectDef(KeltorPtr<CKVObjectDef>& rlvObjDef, bool bLoadModuleIfNecessary) {
  CModuleID objModuleID;
  if (!ReadModuleID(objModuleID, bLoadModuleIfNecessary)) {
    zt_LogCallFailed("ReadModuleID(objModuleID, bLoadModuleIfNecessary)");
    return false;
  }
  int32_t nNameSpaceTypeID = -1;
  if (!ApplyStream(nNameSpaceTypeID)) {
    zt_LogCallFailed("ApplyStream(nNameSpaceTypeID)");
    return false;
  }
  if (objModuleID.IsValid()) {
    // The object manager numbers the definitions of every module in one table, so the type ID
    // names the definition when it belongs to the module the peer's number maps to.
    CObjectManager* pObjectManager = GetPool() ? GetPool()->GetObjectManager() : nullptr;
    if (!ZT_CHECK_NOT_NULL(pObjectManager)) return false;
    CKVObjectDef* lvObjDef = pObjectManager->GetObjectDef(nNameSpaceTypeID);
    if (lvObjDef && lvObjDef->GetModuleID() != objModuleID.GetModuleIndex()) lvObjDef = nullptr;
    if (!ZT_CHECK_NOT_NULL_AS(lvObjDef, "rlvObjDef")) return false;
    rlvObjDef = KeltorPtr<CKVObjectDef>(lvObjDef);
    return true;
  }
  if (!bLoadModuleIfNecessary) {
    rlvObjDef = nullptr;
    return true;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Couldn't find or load the module for an object definition being read.");
  return false;
}
