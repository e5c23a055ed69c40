#include "virizorave/objects/CIterChildObjects.h"

#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "ztcommon/ZTLog.h"

CIterChildObjects::CIterChildObjects(CZTObject* pObject) {
  if (!ZT_CHECK_HANDED_IN(pObject)) return;
  if (pObject->GetNumProperties() <= 0) return;
  PropData* pFirst = pObject->GetPropData(0);
  if (!ZT_CHECK_NOT_NULL_AS(pFirst, "m_ipPropData")) return;
  SetPropData(pFirst);
  m_nIndex = -1;
  if (!UpdateChild()) {
    zt_LogCallFailed("UpdateChild()");
    SetToEnd();
    return;
  }
  while (!IsAtChildOrEnd()) {
    if (!AdvancePropertyOnce()) {
      zt_LogCallFailed("AdvancePropertyOnce()");
      SetToEnd();
      return;
    }
  }
}

CIterChildObjects::CIterChildObjects(const CIterChildObjects& rOther)
    : m_nIndex(rOther.m_nIndex), m_lvChild(rOther.m_lvChild) {
  SetPropData(rOther.m_ipPropData);
}

CIterChildObjects& CIterChildObjects::operator=(const CIterChildObjects& rOther) {
  if (this != &rOther) {
    SetPropData(rOther.m_ipPropData);
    m_nIndex = rOther.m_nIndex;
    m_lvChild = rOther.m_lvChild;
  }
  return *this;
}

CIterChildObjects::~CIterChildObjects() { SetToEnd(); }

const CIterChildObjects& CIterChildObjects::End() {
  static const CIterChildObjects s_end;
  return s_end;
}

CIterChildObjects& CIterChildObjects::operator++() {
  if (!Advance()) {
    zt_LogCallFailed("Advance()");
    SetToEnd();
  }
  return *this;
}

void CIterChildObjects::SetPropData(PropData* pPropData) {
  // The new owner first: it may be the one the old slot's reference keeps alive.
  if (pPropData) pPropData->AddRefOwner();
  PropData* pOld = m_ipPropData;
  m_ipPropData = pPropData;
  if (pOld) pOld->ReleaseOwner();
}

bool CIterChildObjects::Advance() {
  do {
    if (!AdvancePropertyOnce()) {
      zt_LogCallFailed("AdvancePropertyOnce()");
      return false;
    }
  } while (!IsAtChildOrEnd());
  return true;
}

bool CIterChildObjects::AdvancePropertyOnce() {
  if (!ZT_CHECK_NOT_NULL(m_ipPropData)) return false;
  ++m_nIndex;
  if (IsIndexTooLarge(m_nIndex)) {
    CZTObject* pObject = m_ipPropData->GetOwnerObject();
    if (!ZT_CHECK_NOT_NULL(pObject)) return false;
    const int32_t nNextPropID = m_ipPropData->GetPropertyID() + 1;
    if (nNextPropID >= pObject->GetNumProperties()) {
      SetToEnd();
      return true;
    }
    PropData* pNext = pObject->GetPropData(nNextPropID);
    if (!ZT_CHECK_NOT_NULL_AS(pNext, "m_ipPropData")) return false;
    SetPropData(pNext);
    m_nIndex = -1;
  }
  if (!UpdateChild()) {
    zt_LogCallFailed("UpdateChild()");
    return false;
  }
  return true;
}

bool CIterChildObjects::IsIndexTooLarge(int32_t nIndex) const {
  if (!ZT_CHECK_NOT_NULL(m_ipPropData)) return true;
  if (m_ipPropData->IsVariable()) return nIndex >= m_ipPropData->GetIndexUpperBound();
  return nIndex >= 0;
}

bool CIterChildObjects::UpdateChild() {
  if (!ZT_CHECK_NOT_NULL(m_ipPropData)) return false;
  CZTObject* lvChild = nullptr;
  if (m_ipPropData->IsVariable()) {
    if (m_ipPropData->IsValidIndex(m_nIndex))
      lvChild = KeltorCast<CZTObject>(m_ipPropData->GetIndexedValue(m_nIndex).get());
  } else if (m_nIndex == -1) {
    lvChild = KeltorCast<CZTObject>(m_ipPropData->GetValue());
  }
  // The slot holds the value, so the pointer lives until it is counted here.
  m_lvChild = lvChild;
  return true;
}

bool CIterChildObjects::IsAtChildOrEnd() const {
  if (!m_ipPropData) return true;
  return m_lvChild && m_lvChild->IsChildAt(m_ipPropData, m_nIndex);
}

void CIterChildObjects::SetToEnd() {
  SetPropData(nullptr);
  m_nIndex = -1;
  m_lvChild = nullptr;
}
