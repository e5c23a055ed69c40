#include "virizorave/modules/CModuleID.h"

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/modules/CNameSpace.h"
#include "ztcommon/ZTLog.h"

CModuleID::CModuleID(CNameSpace* pNameSpace) { Set(pNameSpace, -1); }

CModuleID::CModuleID(const CModuleID& other) { Set(other.m_pNameSpace, -1); }

CModuleID& CModuleID::operator=(const CModuleID& other) {
  if (this != &other) Set(other.m_pNameSpace, -1);
  return *this;
}

void CModuleID::Set(CNameSpace* pNameSpace, int32_t nLoadState) {
  // Take the new reference before dropping the old one: both may be the same name space.
  if (pNameSpace) pNameSpace->AddRef(nLoadState);
  Clear();
  m_pNameSpace = pNameSpace;
  m_nLoadState = pNameSpace ? nLoadState : -1;
}

void CModuleID::Clear() {
  if (m_pNameSpace) m_pNameSpace->Release(m_nLoadState);
  m_pNameSpace = nullptr;
  m_nLoadState = -1;
}

int32_t CModuleID::GetModuleIndex() const { return m_pNameSpace ? m_pNameSpace->m_nModuleID : -1; }

const char* CModuleID::GetNameCStr() const {
  // A module without a name answers null, like an empty module ID, rather than an empty text.
  const char* szName = m_pNameSpace ? m_pNameSpace->GetNameCStr() : nullptr;
  return szName && *szName ? szName : nullptr;
}

CKeltorPool* CModuleID::GetPool() const {
  if (!ZT_CHECK_NOT_NULL(m_pNameSpace)) return nullptr;
  return m_pNameSpace->GetPool();
}

CObjectManager* CModuleID::GetObjectManager() const {
  CKeltorPool* pPool = GetPool();
  if (!ZT_CHECK_NOT_NULL(pPool)) return nullptr;
  return pPool->GetObjectManager();
}
