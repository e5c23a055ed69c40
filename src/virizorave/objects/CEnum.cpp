#include "virizorave/objects/CEnum.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
const char* SafeCStr(const CKVString* lvString) {
  const char* sz = CKVString::CStr(lvString);
  return sz ? sz : "";
}
}  // namespace

CEnum::CEnum() = default;

CEnum::CEnum(KeltorPtr<CKVString> lvStrName) : m_lvStrName(std::move(lvStrName)) {}

CEnum::CEnum(KeltorPtr<CKVString> lvStrName, int32_t nCount)
    : m_lvStrName(std::move(lvStrName)), m_vecValues(static_cast<std::size_t>(nCount > 0 ? nCount : 0)) {}

CEnum::CEnum(CKeltorPool* pPool, const char* szName, std::initializer_list<const char*> ilValueNames)
    : CEnum(pPool ? pPool->GetString(szName) : nullptr, static_cast<int32_t>(ilValueNames.size())) {
  if (!pPool) return;
  int32_t nIndex = 0;
  for (const char* szValue : ilValueNames) SetValue(nIndex++, pPool->GetString(szValue));
}

CEnum::~CEnum() = default;

bool CEnum::SetValue(int32_t nIndex, KeltorPtr<CKVString> lvStrValue) {
  if (!lvStrValue) {
    zt_LogHandedInNull("lvStrValue");
    return false;
  }
  if (nIndex < 0 || nIndex >= GetNumValues()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid index %d to %s", nIndex, SafeCStr(m_lvStrName.get()));
    return false;
  }
  KeltorPtr<CKVString>& rlvEntry = m_vecValues[static_cast<std::size_t>(nIndex)];
  if (rlvEntry) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already had value \"%s\" at index %d when setting to \"%s\" in %s",
           SafeCStr(rlvEntry.get()), nIndex, SafeCStr(lvStrValue.get()), SafeCStr(m_lvStrName.get()));
    return false;
  }
  rlvEntry = std::move(lvStrValue);
  return true;
}

int32_t CEnum::AddValue(KeltorPtr<CKVString> lvStrValue) {
  if (!lvStrValue) {
    zt_LogHandedInNull("lvStrValue");
    return -1;
  }
  m_vecValues.push_back(std::move(lvStrValue));
  return GetNumValues() - 1;
}

int32_t CEnum::GetValueIndex(const CKVString* lvStrValue) const {
  if (!lvStrValue) return -1;
  for (std::size_t nIndex = 0; nIndex < m_vecValues.size(); ++nIndex) {
    if (m_vecValues[nIndex].get() == lvStrValue) return static_cast<int32_t>(nIndex);
  }
  return -1;
}

bool CEnum::IsComplete() const {
  bool bComplete = true;
  for (int32_t nIndex = 0; nIndex < GetNumValues(); ++nIndex) {
    if (m_vecValues[static_cast<std::size_t>(nIndex)]) continue;
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "In enum \"%s\" missing value at index %d", SafeCStr(m_lvStrName.get()),
           nIndex);
    bComplete = false;
  }
  return bComplete;
}

void CEnum::OutputDebugInfo() const {
  ZT_LOG(g_LogSrc_VirizoraveInfo, ZT_LOG_INFO, "Enumeration: %s", SafeCStr(m_lvStrName.get()));
  for (const KeltorPtr<CKVString>& lvValue : m_vecValues) {
    ZT_LOG(g_LogSrc_VirizoraveInfo, ZT_LOG_INFO, "\tValue: %s", SafeCStr(lvValue.get()));
  }
}

const char* CEnum::GetNameCStr() const { return CKVString::CStr(m_lvStrName.get()); }

CKVString* CEnum::GetValue(int32_t nIndex) const {
  if (nIndex < 0 || nIndex >= GetNumValues()) return nullptr;
  return m_vecValues[static_cast<std::size_t>(nIndex)].get();
}
