#include "virizorave/context/CKeltorDebugText.h"

#include <cstddef>
#include <cstring>

#include "virizorave/context/KeltorPoolChecks.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/CZTString.h"

// The names and file these lines have always carried.
namespace {
constexpr zt::LogSiteName kToDebugCStrSite{"CKeltorPool::ToDebugCStr", "CKeltorPool_Memory"};
}  // namespace

const char* CKeltorDebugText::ToDebugCStr(const CKeltorValue* lvValue) {
  if (!KELTOR_CHECK_HANDED_IN_AT(lvValue, kToDebugCStrSite)) return nullptr;
  if (!KELTOR_CHECK_AT(m_nNextDebugCStrStart >= 0, kToDebugCStrSite)) return nullptr;
  CZTString strText;
  try {
    strText = lvValue->ToDebugString();
  } catch (...) {
    strText = StringPrintf("CKeltorValue* %p ToDebugString error. Possibly stale.", static_cast<const void*>(lvValue));
  }
  std::size_t nPiece = strText.size() + 1;
  std::size_t nStart = static_cast<std::size_t>(m_nNextDebugCStrStart);
  if (nPiece > static_cast<std::size_t>(DEBUG_CSTR_SIZE)) {
    nPiece = DEBUG_CSTR_SIZE - 1;
    nStart = 0;
  } else if (nStart + nPiece > static_cast<std::size_t>(DEBUG_CSTR_SIZE)) {
    nStart = 0;
  }
  // A text cut to the ring keeps 2047 bytes and ends in the ring's last byte.
  const std::size_t nCopy = strText.size() < nPiece ? strText.size() : nPiece;
  std::memcpy(m_szDebugCStr + nStart, strText.data(), nCopy);
  m_szDebugCStr[nStart + nCopy] = '\0';
  m_nNextDebugCStrStart = static_cast<int32_t>(nStart + nPiece);
  return m_szDebugCStr + nStart;
}

const char* CKeltorDebugText::ToSafeDebugCStr(const CKeltorValue* lvValue) {
  if (!lvValue) return nullptr;
  if (m_setValuesInDebugCStr.count(lvValue)) return "...";
  if (m_nDebugCStrDepth >= m_nMaxDebugCStrDepth) return "!maxdepth!";
  ++m_nDebugCStrDepth;
  m_setValuesInDebugCStr.insert(lvValue);
  const char* szText = ToDebugCStr(lvValue);
  m_setValuesInDebugCStr.erase(lvValue);
  --m_nDebugCStrDepth;
  return szText;
}
