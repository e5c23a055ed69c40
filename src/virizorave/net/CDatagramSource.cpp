#include "virizorave/net/CDatagramSource.h"

uint32_t CDatagramSource::GetNextDatagramID() {
  const uint32_t uiID = m_uiNextDatagramID;
  m_uiNextDatagramID = (uiID + 1) & CUnackedDatagramCache::DATAGRAM_ID_MASK;
  return uiID;
}

int32_t CDatagramSource::GetLastDgramAcked() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_nLastDgramAcked;
}

void CDatagramSource::SetLastDgramAcked(int32_t nDatagramID) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_nLastDgramAcked = nDatagramID;
}
