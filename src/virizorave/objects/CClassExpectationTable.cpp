#include "virizorave/objects/CClassExpectationTable.h"

#include "virizorave/objects/CClassExpectations.h"
#include "virizorave/objects/CKVObjectDef.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

bool CClassSpecTable::BuildTable(const CClassSpecification* pSpec, CKVObjectDef* lvObjDef) {
  if (m_arrLookup) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Trying to rebuild a table that is already built.");
    return false;
  }
  if (!pSpec) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "NULL group.");
    return false;
  }
  if (!lvObjDef) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "NULL object definition.");
    return false;
  }
  const int32_t nCount = pSpec->GetNumExpectedProperties();
  if (nCount < 0) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Group %s had invalid number of properties: %d.", pSpec->GetTypeName(),
           nCount);
    return false;
  }
  if (nCount == 0) {
    m_nNumEntries = 0;
    m_pClassSpec = pSpec;
    return true;
  }
  auto arrLookup = std::make_unique<int32_t[]>(static_cast<std::size_t>(nCount));
  bool bAllFound = true;
  for (int32_t nIndex = 0; nIndex < nCount; ++nIndex) {
    arrLookup[static_cast<std::size_t>(nIndex)] = -1;
    const CExpectedProperty* pExpected = pSpec->GetExpectedProperty(nIndex);
    if (!pExpected || pExpected->m_bIsInstanceProperty) continue;
    const int32_t nPropID = lvObjDef->FindPropertyIDForExpectation(*pExpected);
    if (nPropID < 0) bAllFound = false;
    arrLookup[static_cast<std::size_t>(nIndex)] = nPropID;
  }
  if (!bAllFound) return false;
  m_arrLookup = std::move(arrLookup);
  m_nNumEntries = nCount;
  m_pClassSpec = pSpec;
  return true;
}

int32_t CClassSpecTable::GetPropertyID(int32_t nExpectedIndex) const {
  if (nExpectedIndex < 0 || nExpectedIndex >= m_nNumEntries) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Got invalid expected property %d.", nExpectedIndex);
    return -1;
  }
  if (!m_arrLookup) {
    ZT_LOG(g_LogSrc_Virizorave, ZT_LOG_ERROR, "Internal lookup table was NULL.");
    return -1;
  }
  return m_arrLookup[static_cast<std::size_t>(nExpectedIndex)];
}
