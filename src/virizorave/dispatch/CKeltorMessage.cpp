#include "virizorave/dispatch/CKeltorMessage.h"

#include "virizorave/containers/KeltorMessages_IndexedContainers.h"
#include "virizorave/objects/CZTObject.h"
#include "ztcommon/ZTLog.h"

bool CKeltorMessage::IsPropChange(CZTObject* lvObject, const CClassSpecification* pClass, int32_t nIndex) const {
  if (!ZT_CHECK_HANDED_IN(lvObject)) return false;
  const auto* pChanged = KeltorMessageCast<CKMsg_PropValueChanged>(this);
  if (!pChanged || pChanged->GetSender() != lvObject) return false;
  // Names are interned: the very same string value is the same name.
  CKVString* lvName = lvObject->GetInstPropName(pClass, nIndex);
  return lvName && pChanged->GetPropName() == lvName;
}

bool CKeltorMessage::IsFromProperty(CZTObject* pObject, const CClassSpecification* pClass, int32_t nIndex) const {
  if (!zt_Checked(pObject != nullptr, &zt_LogHandedInNull, "lvObject")) return false;
  if (!ZT_CHECK_HANDED_IN(pClass)) return false;
  PropData* pProperty = GetProperty();
  return pProperty && pProperty == pObject->GetProperty(pClass, nIndex);
}
