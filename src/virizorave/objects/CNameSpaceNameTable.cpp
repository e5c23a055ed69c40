#include "virizorave/objects/CNameSpaceNameTable.h"

#include "virizorave/modules/CNameSpace.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

CNameSpaceNameTable::CNameSpaceNameTable(CNameSpace* pNameSpace, const char* szTableName, int32_t nTableIndex)
    : m_pNameSpace(pNameSpace), m_strTableName(szTableName ? szTableName : ""), m_nTableIndex(nTableIndex) {}

CNameSpaceNameTable::~CNameSpaceNameTable() {
  if (!m_mapMappings.empty()) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Table %s still has mappings at destructor time.",
           m_strTableName.c_str());
  }
}

bool CNameSpaceNameTable::AddNameMapping(CKVString* lvStrName, int32_t nID) {
  if (!lvStrName) {
    zt_LogHandedInNull("lvStrName");
    return false;
  }
  if (!m_pNameSpace) {
    zt_LogIsNull("m_pNameSpace");
    return false;
  }
  if (!m_mapMappings.try_emplace(KeltorPtr<CKVString>(lvStrName), nID).second) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Tried to add second mapping for %s to table %s in name space %s.",
           CKVString::CStr(lvStrName), m_strTableName.c_str(), m_pNameSpace->GetNameCStr());
    return false;
  }
  return true;
}

bool CNameSpaceNameTable::RemoveNameMapping(CKVString* lvStrName) {
  if (!lvStrName) {
    zt_LogHandedInNull("lvStrName");
    return false;
  }
  if (!m_pNameSpace) {
    zt_LogIsNull("m_pNameSpace");
    return false;
  }
  if (m_mapMappings.erase(KeltorPtr<CKVString>(lvStrName)) == 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR,
           "No mapping for %s exists while trying to remove from table %s in name space %s.",
           CKVString::CStr(lvStrName), m_strTableName.c_str(), m_pNameSpace->GetNameCStr());
    return false;
  }
  return true;
}

int32_t CNameSpaceNameTable::LookupID(CKVString* lvStrName) const {
  if (!lvStrName) {
    zt_LogHandedInNull("lvStrName");
    return -1;
  }
  if (!m_pNameSpace) {
    zt_LogIsNull("m_pNameSpace");
    return -1;
  }
  const auto it = m_mapMappings.find(KeltorPtr<CKVString>(lvStrName));
  return it == m_mapMappings.end() ? -1 : it->second;
}
