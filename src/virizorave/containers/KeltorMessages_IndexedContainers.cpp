#include "virizorave/containers/KeltorMessages_IndexedContainers.h"

#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"
#include "virizorave/objects/CZTObject.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

KELTOR_DEFINE_MESSAGE_KIND(CKMsg_PropValueChanged, "PropValueChanged")
KELTOR_DEFINE_MESSAGE_KIND(CKMsg_KeyedValueAdded, "KeyedValueAdded")
KELTOR_DEFINE_MESSAGE_KIND(CKMsg_KeyedValueRemoved, "KeyedValueRemoved")
KELTOR_DEFINE_MESSAGE_KIND(CKMsg_KeyedValueSet, "KeyedValueSet")
KELTOR_DEFINE_MESSAGE_KIND(CKMsg_IndexedValueAdded, "IndexedValueAdded")
KELTOR_DEFINE_MESSAGE_KIND(CKMsg_IndexedValueRemoved, "IndexedValueRemoved")
KELTOR_DEFINE_MESSAGE_KIND(CKMsg_IndexedValueSet, "IndexedValueSet")
KELTOR_DEFINE_MESSAGE_KIND(CKMsg_IndexedListItemInserted, "IndexedListItemInserted")
KELTOR_DEFINE_MESSAGE_KIND(CKMsg_IndexedListItemErased, "IndexedListItemErased")
KELTOR_DEFINE_MESSAGE_KIND(CKMsg_LinkedListItemInserted, "LinkedListItemInserted")
KELTOR_DEFINE_MESSAGE_KIND(CKMsg_LinkedListItemErased, "LinkedListItemErased")
KELTOR_DEFINE_MESSAGE_KIND(CKMsg_LinkedListItemValueSet, "LinkedListItemValueSet")

// A null property name leaves the sender empty: such a message cannot be taken for a property's.
CKMsg_IndexedValueAdded::CKMsg_IndexedValueAdded(CKeltorValue* lvSender, CKVString* lvPropertyName, int32_t nIndex,
                                                 CKeltorValue* lvValue)
    : CKVPlacedValueMessage(lvPropertyName ? lvSender : nullptr, nIndex, lvValue), m_lvPropertyName(lvPropertyName) {
  if (!lvPropertyName) zt_LogIsNull("lvPropertyName");
}

CKMsg_IndexedValueRemoved::CKMsg_IndexedValueRemoved(CKeltorValue* lvSender, CKVString* lvPropertyName,
                                                     int32_t nIndex, CKeltorValue* lvValue)
    : CKVPlacedValueMessage(lvPropertyName ? lvSender : nullptr, nIndex, lvValue), m_lvPropertyName(lvPropertyName) {
  if (!lvPropertyName) zt_LogIsNull("lvPropertyName");
}

CKMsg_IndexedValueSet::CKMsg_IndexedValueSet(CKeltorValue* lvSender, CKVString* lvPropertyName, int32_t nIndex,
                                             CKeltorValue* lvOldValue, CKeltorValue* lvNewValue)
    : CKVPlacedChangeMessage(lvPropertyName ? lvSender : nullptr, nIndex, lvOldValue, lvNewValue),
      m_lvPropertyName(lvPropertyName) {
  if (!lvPropertyName) zt_LogIsNull("lvPropertyName");
}

namespace {

// A property name means the sender is the object owning the property, and only objects have
// property slots; a sender of any other kind breaks that promise and gets no slot.
PropData* OwnersProperty(CKeltorValue* lvSender, CKVString* lvPropertyName, const char* szFunction) {
  if (!lvPropertyName) return nullptr;
  if (CZTObject* pOwner = KeltorCast<CZTObject>(lvSender)) return pOwner->GetProperty(lvPropertyName);
  const zt::LogSite site(zt::LogSiteName{szFunction, "KeltorMessages_IndexedContainers"});
  if (lvSender)
    lvSender->LogCheck("%s is NULL in %s", "pOwner", site);
  else
    zt_LogIsNull("pOwner", site);
  return nullptr;
}

}  // namespace

PropData* CKMsg_PropValueChanged::GetProperty() const {
  CZTObject* pObject = KeltorCast<CZTObject>(GetSender());
  return pObject ? pObject->GetProperty(GetPropName()) : nullptr;
}

PropData* CKMsg_IndexedValueAdded::GetProperty() const {
  return OwnersProperty(GetSender(), m_lvPropertyName, "CKMsg_IndexedValueAdded::GetProperty");
}

PropData* CKMsg_IndexedValueRemoved::GetProperty() const {
  return OwnersProperty(GetSender(), m_lvPropertyName, "CKMsg_IndexedValueRemoved::GetProperty");
}

PropData* CKMsg_IndexedValueSet::GetProperty() const {
  return OwnersProperty(GetSender(), m_lvPropertyName, "CKMsg_IndexedValueSet::GetProperty");
}
