#include "virizorave/objects/CPropIter.h"

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/objects/CZTObject.h"
#include "virizorave/objects/PropData.h"
#include "ztcommon/ZTLog.h"

// ---- CPropDataRef.

CPropDataRef::CPropDataRef(PropData* pPropData) : m_pPropData(pPropData) {
  if (m_pPropData) m_pPropData->AddRefOwner();
}

CPropDataRef& CPropDataRef::operator=(const CPropDataRef& rOther) {
  if (rOther.m_pPropData) rOther.m_pPropData->AddRefOwner();
  PropData* pOld = m_pPropData;
  m_pPropData = rOther.m_pPropData;
  if (pOld) pOld->ReleaseOwner();
  return *this;
}

CPropDataRef::~CPropDataRef() {
  if (m_pPropData) m_pPropData->ReleaseOwner();
}

// ---- CPropIter.

CPropIter::CPropIter(PropData* pPropData) : m_ipPropData(pPropData) {
  if (m_ipPropData) Rewind();
}

CPropIter::CPropIter(CZTObject* pObject, const CClassSpecification* pClass, int32_t nIndex) {
  if (!ZT_CHECK_NOT_NULL(pObject)) return;
  m_ipPropData = CPropDataRef(pObject->GetProperty(pClass, nIndex));
  if (m_ipPropData) Rewind();
}

bool CPropIter::HasSlot(const zt::LogSite& site) const {
  if (m_ipPropData) return true;
  zt_LogIsNull("m_ipPropData", site);
  return false;
}

bool CPropIter::IsValid() const { return HasSlot() && m_ipPropData->IsVariable(); }

bool CPropIter::IsValidIndex() const { return HasSlot() && m_ipPropData->IsValidIndex(m_nLastIndex); }

bool CPropIter::Advance() {
  if (!HasSlot()) return false;
  while (m_nLastIndex < m_nUpperBound) {
    ++m_nLastIndex;
    if (m_nLastIndex < m_nUpperBound && m_ipPropData->IsValidIndex(m_nLastIndex)) return true;
  }
  m_nLastIndex = m_nUpperBound;
  return false;
}

CKeltorValue* CPropIter::GetValue() const {
  if (!HasSlot()) return nullptr;
  // The slot keeps the element alive once the temporary reference goes.
  CKeltorValue* lvObject = m_ipPropData->IsValidIndex(m_nLastIndex)
                               ? m_ipPropData->GetIndexedValue(m_nLastIndex).get()
                               : nullptr;
  if (!ZT_CHECK_NOT_NULL(lvObject)) return nullptr;
  return lvObject;
}

int32_t CPropIter::GetIndex(CKeltorValue* lvValue) const {
  if (!HasSlot()) return -1;
  return m_ipPropData->GetIndex(lvValue);
}

bool CPropIter::FindValue(CKeltorValue* lvValue) {
  if (!HasSlot()) return false;
  const int32_t nIndex = m_ipPropData->GetIndex(lvValue);
  if (nIndex < 0) {
    m_nLastIndex = m_nUpperBound;
    return false;
  }
  m_nLastIndex = nIndex;
  return true;
}

bool CPropIter::RemoveValue() {
  if (!HasSlot()) return false;
  if (!m_ipPropData->RemoveIndexedValue(m_nLastIndex)) {
    zt_LogCallFailed("m_ipPropData->RemoveIndexedValue(m_nLastIndex)");
    return false;
  }
  return true;
}

bool CPropIter::AddValue(CKeltorValue* lvValue, int32_t& rnIndex) {
  if (!HasSlot()) return false;
  rnIndex = m_ipPropData->AddIndexedValue(lvValue);
  if (!ZT_CHECK(rnIndex >= 0)) return false;
  m_nUpperBound = m_ipPropData->GetIndexUpperBound();
  return true;
}

bool CPropIter::Clear() {
  if (!HasSlot()) return false;
  if (!m_ipPropData->Clear()) {
    zt_LogCallFailed("m_ipPropData->Clear()");
    return false;
  }
  if (!Rewind()) {
    zt_LogCallFailed("Rewind()");
    return false;
  }
  return true;
}

bool CPropIter::Rewind() {
  if (!HasSlot()) return false;
  m_nLastIndex = -1;
  // A single slot has no indices to walk; asking it for a bound would be reported as misuse.
  m_nUpperBound = m_ipPropData->IsVariable() ? m_ipPropData->GetIndexUpperBound() : 0;
  Advance();
  return true;
}

int32_t CPropIter::GetSize() const { return HasSlot() ? m_ipPropData->GetSize() : 0; }

bool CPropIter::IsEmpty() const { return !HasSlot() || m_ipPropData->GetSize() == 0; }

CKeltorPool* CPropIter::GetPool() const { return HasSlot() ? m_ipPropData->GetPool() : nullptr; }

// ---- CIterObjectPropValues.

CIterObjectPropValues::CIterObjectPropValues(CZTObject* pObject) {
  if (!ZT_CHECK_HANDED_IN(pObject)) return;
  if (pObject->GetNumProperties() < 1) return;
  m_ipPropData = CPropDataRef(pObject->GetPropData(0));
  if (!m_ipPropData) {
    SetEnd();
    return;
  }
  m_nIndex = -1;
  UpdatePropValue();
  // A first place without a value is passed like any other.
  if (!m_lvValue && !Advance()) SetEnd();
}

CIterObjectPropValues& CIterObjectPropValues::operator++() {
  if (!Advance()) {
    zt_LogCallFailed("Advance()");
    SetEnd();
  }
  return *this;
}

void CIterObjectPropValues::SetEnd() {
  m_ipPropData = CPropDataRef();
  m_nIndex = -1;
  m_lvValue = nullptr;
}

bool CIterObjectPropValues::Advance() {
  if (!AdvancePropertyOnce()) return false;
  while (m_ipPropData && !m_lvValue)
    if (!AdvancePropertyOnce()) return false;
  return true;
}

bool CIterObjectPropValues::IsIndexTooLarge() const {
  return m_ipPropData->IsVariable() ? m_nIndex >= m_ipPropData->GetIndexUpperBound() : m_nIndex >= 0;
}

bool CIterObjectPropValues::AdvancePropertyOnce() {
  if (!ZT_CHECK_NOT_NULL_AS(m_ipPropData.get(), "m_ipPropData")) return false;
  ++m_nIndex;
  if (IsIndexTooLarge()) {
    CZTObject* pOwner = m_ipPropData->GetOwnerObject();
    if (!ZT_CHECK_NOT_NULL(pOwner)) return false;
    const int32_t nNextID = m_ipPropData->GetPropertyID() + 1;
    if (nNextID >= pOwner->GetNumProperties()) {
      SetEnd();
      return true;
    }
    m_ipPropData = CPropDataRef(pOwner->GetPropData(nNextID));
    if (!ZT_CHECK_NOT_NULL_AS(m_ipPropData.get(), "m_ipPropData")) return false;
    m_nIndex = -1;
  }
  UpdatePropValue();
  return true;
}

void CIterObjectPropValues::UpdatePropValue() {
  if (m_ipPropData->IsVariable()) {
    m_lvValue = m_ipPropData->IsValidIndex(m_nIndex) ? m_ipPropData->GetIndexedValue(m_nIndex) : nullptr;
  } else {
    m_lvValue = m_nIndex == -1 ? KeltorPtr<CKeltorValue>(m_ipPropData->GetValue()) : nullptr;
  }
}

bool CIterObjectPropValues::IsChildObject() const {
  if (!ZT_CHECK_NOT_NULL_AS(m_ipPropData.get(), "m_ipPropData")) return false;
  const CZTObject* lvObject = KeltorCast<CZTObject>(m_lvValue.get());
  return lvObject && lvObject->IsChildAt(m_ipPropData.get(), m_nIndex);
}

bool CIterObjectPropValues::IsObjectRef() const {
  if (!ZT_CHECK_NOT_NULL_AS(m_ipPropData.get(), "m_ipPropData")) return false;
  // Templates are neither children nor references; they are told apart here once they exist.
  const CZTObject* lvObject = KeltorCast<CZTObject>(m_lvValue.get());
  return lvObject && !lvObject->IsChildAt(m_ipPropData.get(), m_nIndex);
}
