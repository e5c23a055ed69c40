#include "virizorave/containers/KeltorMessages_IndexedContainers.h"

#include "virizorave/dispatch/CDispatcher.h"
#include "virizorave/values/CKVString.h"
#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKeltorValue.h"
#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

#define KELTOR_DEFINE_MESSAGE_KIND(Class, Name)    \
  const char* Class::GetStaticMessageType() {      \
    static const char s_szName[] = Name;           \
    return s_szName;                               \
  }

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
