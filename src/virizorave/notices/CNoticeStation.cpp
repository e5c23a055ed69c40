#include "virizorave/notices/CNoticeStation.h"

bool CNoticeStation_Local::Equals(const std::shared_ptr<CNoticeStation>& spOther) const {
  return spOther && static_cast<const CNoticeStation_Local&>(*spOther).m_bServer == m_bServer;
}

std::string& CNoticeStation_Local::GetDescription(std::string& rstrDescription) const {
  rstrDescription = m_bServer ? "[CNoticeStation_Local - Server]" : "[CNoticeStation_Local - Client]";
  return rstrDescription;
}
