// The pool's value memory with its counters, and the lingerer report at clean-up.
#include <cstring>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CModuleManager.h"
#include "virizorave/context/CKeltorInterner.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/values/CKVString.h"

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

bool CKeltorPool::FreePointerArray(CKeltorValue** arrValues) {
  if (!arrValues) return true;
  for (CKeltorValue** pp = arrValues; !IsPointerArrayEnd(*pp); ++pp) {
    CKeltorValue* lvValue = *pp;
    *pp = nullptr;
    CKeltorValue::SafeRelease(lvValue);
  }
  ++m_nNumPointerArraysDestroyed;
  return DeallocMemory(arrValues);
}

void CKeltorPool::OutputDebugInfo() {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "For Keltor Pool " KV_PTR_FMT " %d", KV_PTR_ARG(this), m_nPoolIndex);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "Allocs (Created/Destroyed):");
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "  Values             %9d - %-9d = %d", m_nNumValuesCreated,
         m_nNumValuesDestroyed, m_nNumValuesCreated - m_nNumValuesDestroyed);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "  Pointer Arrays     %9d - %-9d = %d", m_nNumPointerArraysCreated,
         m_nNumPointerArraysDestroyed, m_nNumPointerArraysCreated - m_nNumPointerArraysDestroyed);
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "  Total              %9d - %-9d = %d", m_nNumAllocs, m_nNumDeallocs,
         m_nNumAllocs - m_nNumDeallocs);
  // The memory pool's own table of what its size classes and heap hold, through its own log source.
  OutputStats();
}

void CKeltorPool::DumpLingerers() {
  // Seam: the object manager reports the objects still alive here too, once it can.
  if (m_pModuleManager) m_pModuleManager->DumpLingerers();
  const int32_t nHits = m_upInterner->GetStringCacheHits();
  const int32_t nLookups = nHits + m_upInterner->GetStringCacheMisses();
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_INFO, "String cache: %d/%d hits (%d%%)", nHits, nLookups,
         nLookups > 0 ? static_cast<int32_t>(static_cast<int64_t>(nHits) * 100 / nLookups) : 0);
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
