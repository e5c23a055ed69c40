#include "virizorave/modules/CNameSpace.h"

#include "ztcommon/ZTLog.h"

void CNameSpace::AddRef(int32_t& rLoadState) {
  if (rLoadState < 0) rLoadState = m_nLoadState;
  if (static_cast<std::size_t>(rLoadState) >= m_vecLoadRefCounts.size())
    m_vecLoadRefCounts.resize(static_cast<std::size_t>(rLoadState) + 1, 0);
  ++m_nTotalRefCount;
  ++m_vecLoadRefCounts[static_cast<std::size_t>(rLoadState)];
}

void CNameSpace::Release(int32_t nLoadState) {
  if (!ZT_CHECK(nLoadState >= LOAD_STATE_START)) return;
  if (!ZT_CHECK(static_cast<std::size_t>(nLoadState) < m_vecLoadRefCounts.size())) return;
  int32_t& rLoadRefCount = m_vecLoadRefCounts[static_cast<std::size_t>(nLoadState)];
  --m_nTotalRefCount;
  --rLoadRefCount;
  ZT_CHECK(m_nTotalRefCount >= 0);
  ZT_CHECK(rLoadRefCount >= 0);
}

int32_t CNameSpace::GetLoadRefCount(int32_t nLoadState) const {
  if (nLoadState < 0 || static_cast<std::size_t>(nLoadState) >= m_vecLoadRefCounts.size()) return 0;
  return m_vecLoadRefCounts[static_cast<std::size_t>(nLoadState)];
}
