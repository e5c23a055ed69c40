#include "virizorave/KeltorMessages_IndexedContainers.h"

#include "ztcommon/ZTLog.h"
#include "ztcommon/ZTLogSources.h"

#define KELTOR_DEFINE_MESSAGE_KIND(Class, Name)    \
  const char* Class::GetStaticMessageTypeName() {  \
    static const char s_szName[] = Name;           \
    return s_szName;                               \
  }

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
    : CKVContainerMessage(lvPropertyName ? lvSender : nullptr), m_lvPropertyName(lvPropertyName), m_nIndex(nIndex),
      m_lvValue(lvValue) {
  if (!lvPropertyName) ZT_REPORT(zt_LogIsNull, "lvPropertyName");
}

CKMsg_IndexedValueRemoved::CKMsg_IndexedValueRemoved(CKeltorValue* lvSender, CKVString* lvPropertyName,
                                                     int32_t nIndex, CKeltorValue* lvValue)
    : CKVContainerMessage(lvPropertyName ? lvSender : nullptr), m_lvPropertyName(lvPropertyName), m_nIndex(nIndex),
      m_lvValue(lvValue) {
  if (!lvPropertyName) ZT_REPORT(zt_LogIsNull, "lvPropertyName");
}

CKMsg_IndexedValueSet::CKMsg_IndexedValueSet(CKeltorValue* lvSender, CKVString* lvPropertyName, int32_t nIndex,
                                             CKeltorValue* lvOldValue, CKeltorValue* lvNewValue)
    : CKVContainerMessage(lvPropertyName ? lvSender : nullptr), m_lvPropertyName(lvPropertyName), m_nIndex(nIndex),
      m_lvOldValue(lvOldValue), m_lvNewValue(lvNewValue) {
  if (!lvPropertyName) ZT_REPORT(zt_LogIsNull, "lvPropertyName");
}
