#include "virizorave/dispatch/CKeltorMessage.h"

#include "ztcommon/ZTLog.h"

bool CKeltorMessage::IsPropChange(CZTObject* lvObject, const CClassSpecification* /*pClass*/,
                                  int32_t /*nIndex*/) const {
  ZT_CHECK_HANDED_IN(lvObject);
  // Only a property-value change can be one.
  return false;
}

bool CKeltorMessage::IsFromProperty(CZTObject* pObject, const CClassSpecification* pClass, int32_t /*nIndex*/) const {
  if (!zt_Checked(pObject != nullptr, &zt_LogHandedInNull, "lvObject")) return false;
  if (!ZT_CHECK_HANDED_IN(pClass)) return false;
  // A message comes from a property only through the slot it names (GetProperty), compared with
  // the object's own slot for the expectation. Slots belong to objects, and no value kind here
  // has them, so no message names one yet.
  return false;
}
