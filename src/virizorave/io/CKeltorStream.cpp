#include "virizorave/io/CKeltorStream.h"

#include <bit>
#include <cstring>

#include "virizorave/values/CKVString.h"
#include "virizorave/context/CKeltorPool.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {

void PutLE(uint64_t u, uint8_t* p, std::size_t nBytes) {
  for (std::size_t i = 0; i < nBytes; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
uint64_t GetLE(const uint8_t* p, std::size_t nBytes) {
  uint64_t u = 0;
  for (std::size_t i = 0; i < nBytes; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
  return u;
}

}  // namespace

bool CKeltorStream::ApplyUInt32(uint32_t& ru) {
  uint8_t ab[4];
  PutLE(ru, ab, 4);
  if (!ApplyBytes(ab, 4)) return false;
  ru = static_cast<uint32_t>(GetLE(ab, 4));
  return true;
}

bool CKeltorStream::ApplyFloats(float* const* ppValues, std::size_t nCount) {
  uint8_t ab[4 * 6];
  for (std::size_t i = 0; i < nCount; ++i) PutLE(std::bit_cast<uint32_t>(*ppValues[i]), ab + 4 * i, 4);
  // All or nothing: a short read leaves every component as it was.
  if (!ApplyBytes(ab, 4 * nCount)) return false;
  for (std::size_t i = 0; i < nCount; ++i) *ppValues[i] = std::bit_cast<float>(static_cast<uint32_t>(GetLE(ab + 4 * i, 4)));
  return true;
}

bool CKeltorStream::ApplyStream(bool& rbValue) {
  uint8_t b = rbValue ? 1 : 0;
  if (!ApplyBytes(&b, 1)) return false;
  rbValue = b != 0;
  return true;
}

bool CKeltorStream::ApplyStream(int32_t& rnValue) {
  uint32_t u = static_cast<uint32_t>(rnValue);
  if (!ApplyUInt32(u)) return false;
  rnValue = static_cast<int32_t>(u);
  return true;
}

bool CKeltorStream::ApplyStream(int64_t& rn64Value) {
  uint8_t ab[8];
  PutLE(static_cast<uint64_t>(rn64Value), ab, 8);
  if (!ApplyBytes(ab, 8)) return false;
  rn64Value = static_cast<int64_t>(GetLE(ab, 8));
  return true;
}

bool CKeltorStream::ApplyStream(float& rfValue) {
  float* const ap[] = {&rfValue};
  return ApplyFloats(ap, 1);
}

bool CKeltorStream::ApplyStream(CColor& rColor) {
  float* const ap[] = {&rColor.r, &rColor.g, &rColor.b, &rColor.a};
  return ApplyFloats(ap, 4);
}

bool CKeltorStream::ApplyStream(CDate& rDate) {
  int32_t nDays = rDate.GetDaysSince1400();
  if (!ApplyStream(nDays)) return false;
  rDate = CDate(nDays);
  return true;
}

bool CKeltorStream::ApplyStream(CDateDuration& rDuration) {
  int32_t nDays = rDuration.GetNumDays();
  if (!ApplyStream(nDays)) return false;
  rDuration = CDateDuration(nDays);
  return true;
}

bool CKeltorStream::ApplyStream(CFrustum& rFrustum) {
  float* const ap[] = {&rFrustum.left, &rFrustum.right, &rFrustum.top, &rFrustum.bottom, &rFrustum.near, &rFrustum.far};
  return ApplyFloats(ap, 6);
}

bool CKeltorStream::ApplyStream(CZTVec2D& rVector) {
  float* const ap[] = {&rVector.x, &rVector.y};
  return ApplyFloats(ap, 2);
}

bool CKeltorStream::ApplyStream(CZTVec3D& rVector) {
  float* const ap[] = {&rVector.x, &rVector.y, &rVector.z};
  return ApplyFloats(ap, 3);
}

bool CKeltorStream::ApplyStream(KeltorPtr<CKVString>& rlvString) {
  if (IsWriting()) {
    if (!ZT_CHECK_NOT_NULL_AS(rlvString.get(), "rlvString")) return false;
    uint32_t nCount = static_cast<uint32_t>(rlvString->GetLength());
    if (!ApplyUInt32(nCount)) return false;
    return ApplyBytes(reinterpret_cast<uint8_t*>(const_cast<char*>(rlvString->GetChars())), nCount);
  }
  if (!ZT_CHECK_NOT_NULL_AS(m_pPool, "m_pPool")) return false;
  uint32_t nCount = 0;
  if (!ApplyUInt32(nCount)) return false;
  if (nCount > BytesLeft()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "String of %u bytes is longer than the %zu bytes left in the stream.",
           nCount, BytesLeft());
    return false;
  }
  std::vector<uint8_t> vecText(static_cast<std::size_t>(nCount) + 1, 0);
  if (!ApplyBytes(vecText.data(), nCount)) return false;
  // Interned strings are C strings: a NUL inside would silently cut the text.
  if (std::memchr(vecText.data(), 0, nCount)) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "String read from the stream holds a NUL byte.");
    return false;
  }
  KeltorPtr<CKVString> lvString = m_pPool->GetString(reinterpret_cast<const char*>(vecText.data()));
  if (!lvString) return false;
  rlvString = lvString;
  return true;
}

bool CKeltorStream_Write::ApplyBytes(uint8_t* pBytes, std::size_t nCount) {
  m_vecBytes.insert(m_vecBytes.end(), pBytes, pBytes + nCount);
  return true;
}

bool CKeltorStream_Read::ApplyBytes(uint8_t* pBytes, std::size_t nCount) {
  if (nCount > BytesLeft()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Stream ended after %zu bytes; %zu more were needed.", m_vecBytes.size(),
           nCount - BytesLeft());
    return false;
  }
  if (nCount) std::memcpy(pBytes, m_vecBytes.data() + m_nPosition, nCount);
  m_nPosition += nCount;
  return true;
}
