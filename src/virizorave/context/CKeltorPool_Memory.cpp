// The pool's value memory with its counters, the lingerer report at clean-up, and the debug-text
// ring through which log messages print values.
#include <cstring>

#include "virizorave/context/CKeltorPool.h"

// These lines keep the names they were first logged under.
namespace {
constexpr zt::LogSiteName kAllocPointerArraySite{"CKeltorPool::AllocPointerArray", "CKeltorPool"};
}  // namespace

bool CKeltorPool::DeallocMemory(void* pvBlock) {
  ++m_nNumDeallocs;
  if (!Free(pvBlock)) {
    zt_LogCallFailed("Free(pvBlock)");
    return false;
  }
  return true;
}

bool CKeltorPool::DestroyValue(CKeltorValue* lvValue) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return false;
  ++m_nNumValuesDestroyed;
  lvValue->~CKeltorValue();
  if (!DeallocMemory(lvValue)) {
    zt_LogCallFailed("DeallocMemory(lvValue)");
    return false;
  }
  return true;
}

CKeltorValue** CKeltorPool::AllocPointerArray(int32_t nSize, CKeltorValue* lvInit) {
  if (nSize <= 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid pointer array size %d", nSize);
    return nullptr;
  }
  const std::size_t nBytes = (static_cast<std::size_t>(nSize) + 1) * sizeof(CKeltorValue*);
  auto** arrValues = static_cast<CKeltorValue**>(AllocMemory(nBytes));
  if (!arrValues) {
    ZT_LOG_AT(g_LogSrc_Virizorave, ZT_LOG_ERROR, kAllocPointerArraySite,
              "Failed to allocate memory for a pointer array.");
    return nullptr;
  }
  std::memset(arrValues, 0, nBytes);
  arrValues[nSize] = reinterpret_cast<CKeltorValue*>(intptr_t(-1));
  for (int32_t i = 0; i < nSize; ++i) {
    arrValues[i] = lvInit;
    CKeltorValue::SafeAddRef(lvInit);
  }
  ++m_nNumPointerArraysCreated;
  return arrValues;
}

void CKeltorPool::FreePointerArray(CKeltorValue** arrValues) {
  if (!arrValues) return;
  for (CKeltorValue** pp = arrValues; !IsPointerArrayEnd(*pp); ++pp) {
    CKeltorValue* lvValue = *pp;
    *pp = nullptr;
    CKeltorValue::SafeRelease(lvValue);
  }
  ++m_nNumPointerArraysDestroyed;
  DeallocMemory(arrValues);
}

void CKeltorPool::OutputDebugInfo() {
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_INFO)) return;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "For Keltor Pool " KV_PTR_FMT " %d", KV_PTR_ARG(this), m_nPoolIndex);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Allocs (Created/Destroyed):");
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "  Values             %9d - %-9d = %d", m_nNumValuesCreated,
         m_nNumValuesDestroyed, m_nNumValuesCreated - m_nNumValuesDestroyed);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "  Pointer Arrays     %9d - %-9d = %d", m_nNumPointerArraysCreated,
         m_nNumPointerArraysDestroyed, m_nNumPointerArraysCreated - m_nNumPointerArraysDestroyed);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "  Total              %9d - %-9d = %d", m_nNumAllocs, m_nNumDeallocs,
         m_nNumAllocs - m_nNumDeallocs);
}

void CKeltorPool::DumpLingerers() {
  const int32_t nLookups = m_nStringCacheHits + m_nStringCacheMisses;
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "String cache: %d/%d hits (%d%%)", m_nStringCacheHits, nLookups,
         nLookups > 0 ? static_cast<int32_t>(static_cast<int64_t>(m_nStringCacheHits) * 100 / nLookups) : 0);
  if (m_nNumAllocs == m_nNumDeallocs) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "%d => Pool is fully clean! Yay!!!", m_nPoolIndex);
    return;
  }
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "%d => Pool is not empty!!!", m_nPoolIndex);
  OutputDebugInfo();
  if (!g_LogSrc_Virizorave.Admits(ZT_LOG_INFO)) return;

  auto dumpEntry = [this](const char* szName, CKeltorValue* lvValue) {
    KeltorPtr<CKeltorValue> lvHeld(lvValue);
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "    %32s => %s", szName ? szName : "",
           ToSafeDebugCStr(lvHeld.get()) ? ToSafeDebugCStr(lvHeld.get()) : "");
  };
  auto dumpNamed = [&](const auto& rMap, const char* szHeading) {
    if (rMap.empty()) return;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, szHeading, static_cast<int32_t>(rMap.size()));
    for (const auto& [lvName, lvValue] : rMap) {
      KeltorPtr<CKVString> lvHeldName = lvName;
      dumpEntry(CKVString::CStr(lvHeldName.get()), lvValue.get());
    }
  };
  dumpNamed(m_mapBuiltins, "Still had %d builtins:");
  dumpNamed(m_vecUniversals, "Still had %d universals:");
  dumpNamed(m_mapScriptTypes, "Still had %d script types:");
  if (!m_mapDataToType.empty()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Still had %d data to type mappings",
           static_cast<int32_t>(m_mapDataToType.size()));
    for (const auto& [pTypeData, lvType] : m_mapDataToType) dumpEntry(pTypeData->GetName(), lvType.get());
  }
  dumpNamed(m_mapNameToType, "Still had %d name to type mappings");
}

const char* CKeltorPool::ToDebugCStr(const CKeltorValue* lvValue) {
  if (!ZT_CHECK_HANDED_IN(lvValue)) return nullptr;
  if (!ZT_CHECK(m_nNextDebugCStrStart >= 0)) return nullptr;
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

const char* CKeltorPool::ToSafeDebugCStr(const CKeltorValue* lvValue) {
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
