#include "virizorave/objects/CInstTableEntry.h"

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

namespace {
const char* TextOrNull(const CKVString* lvString) { return lvString ? lvString->GetChars() : "(null)"; }
}  // namespace

void CInstProcessData::Copy(const CInstProcessData& rSource) {
  // Slots of the pending list are expected to be empty when a record is copied into them.
  if (m_lvBlueprint) ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had non-NULL blueprint in copy function.");
  m_nIndex = rSource.m_nIndex;
  m_lvFileName = rSource.m_lvFileName;
  m_lvBlueprint = rSource.m_lvBlueprint;
}

bool CInstProcessData::InitIndex(int32_t nIndex) {
  if (nIndex < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in invalid instantiation index.");
    return false;
  }
  if (!m_lvBlueprint) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Had NULL blueprint.");
    return false;
  }
  m_nIndex = nIndex;
  return true;
}

void CInstProcessData::OutputDebugInfo() const {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "File name: %s - Index: %d", TextOrNull(m_lvFileName.get()), m_nIndex);
}

void CInstProcessData::Clear() {
  m_lvBlueprint.reset();
  m_lvFileName.reset();
  m_nIndex = -1;
}

bool CInstTableEntry::SetObjectDesc(CKVObjectDesc* lvObjectDesc) {
  if (!lvObjectDesc) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Handed in NULL object desc to entry with name %s.",
           TextOrNull(m_lvName.get()));
    return false;
  }
  if (m_lvObjectDesc) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Already have an object desc with name %s.", TextOrNull(m_lvName.get()));
    return false;
  }
  m_lvObjectDesc = lvObjectDesc;
  return true;
}

void CInstTableEntry::OutputDebugInfo() const {
  ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Instantiation Table Entry %s: %s", TextOrNull(m_lvName.get()),
         m_lvObjectDesc ? m_lvObjectDesc->ToSafeDebugCStr() : "(null)");
}
