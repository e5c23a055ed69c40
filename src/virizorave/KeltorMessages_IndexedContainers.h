// The change messages of the value containers. Each is built on the sender's stack for one
// synchronous dispatch and holds plain pointers; receivers tell the kinds apart with
// KeltorMessageCast<CKMsg_...>.
//
//   if (const auto* pAdded = KeltorMessageCast<CKMsg_IndexedValueAdded>(&rMsg))
//     Follow(pAdded->GetIndex(), pAdded->GetValue());
#pragma once

#include <cstdint>

#include "virizorave/CKVContainerDispatcher.h"

class CKeltorValue;
class CKVString;

#define KELTOR_MESSAGE_KIND()                                                              \
  static const char* GetStaticMessageTypeName();                                           \
  const char* GetMessageTypeName() const override { return GetStaticMessageTypeName(); }

// ---- Map: the key is the one passed to the changing call.
class CKMsg_KeyedValueAdded : public CKVContainerMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_KeyedValueAdded(CKeltorValue* lvMap, CKeltorValue* lvKey, CKeltorValue* lvValue)
      : CKVContainerMessage(lvMap), m_lvKey(lvKey), m_lvValue(lvValue) {}
  CKeltorValue* GetKey() const { return m_lvKey; }
  CKeltorValue* GetValue() const { return m_lvValue; }

 private:
  CKeltorValue* m_lvKey;
  CKeltorValue* m_lvValue;
};

class CKMsg_KeyedValueRemoved : public CKVContainerMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_KeyedValueRemoved(CKeltorValue* lvMap, CKeltorValue* lvKey, CKeltorValue* lvValue)
      : CKVContainerMessage(lvMap), m_lvKey(lvKey), m_lvValue(lvValue) {}
  CKeltorValue* GetKey() const { return m_lvKey; }
  CKeltorValue* GetValue() const { return m_lvValue; }

 private:
  CKeltorValue* m_lvKey;
  CKeltorValue* m_lvValue;
};

class CKMsg_KeyedValueSet : public CKVContainerMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_KeyedValueSet(CKeltorValue* lvMap, CKeltorValue* lvKey, CKeltorValue* lvOldValue, CKeltorValue* lvNewValue)
      : CKVContainerMessage(lvMap), m_lvKey(lvKey), m_lvOldValue(lvOldValue), m_lvNewValue(lvNewValue) {}
  CKeltorValue* GetKey() const { return m_lvKey; }
  CKeltorValue* GetOldValue() const { return m_lvOldValue; }
  CKeltorValue* GetNewValue() const { return m_lvNewValue; }

 private:
  CKeltorValue* m_lvKey;
  CKeltorValue* m_lvOldValue;
  CKeltorValue* m_lvNewValue;
};

// ---- Indexed containers. The property name is empty except for a property's storage, whose
// sender is then the object owning the property.
class CKMsg_IndexedValueAdded : public CKVContainerMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_IndexedValueAdded(CKeltorValue* lvSender, int32_t nIndex, CKeltorValue* lvValue)
      : CKVContainerMessage(lvSender), m_nIndex(nIndex), m_lvValue(lvValue) {}
  CKMsg_IndexedValueAdded(CKeltorValue* lvSender, CKVString* lvPropertyName, int32_t nIndex, CKeltorValue* lvValue);
  CKVString* GetPropertyName() const { return m_lvPropertyName; }
  int32_t GetIndex() const { return m_nIndex; }
  CKeltorValue* GetValue() const { return m_lvValue; }

 private:
  CKVString* m_lvPropertyName = nullptr;
  int32_t m_nIndex;
  CKeltorValue* m_lvValue;
};

class CKMsg_IndexedValueRemoved : public CKVContainerMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_IndexedValueRemoved(CKeltorValue* lvSender, int32_t nIndex, CKeltorValue* lvValue)
      : CKVContainerMessage(lvSender), m_nIndex(nIndex), m_lvValue(lvValue) {}
  CKMsg_IndexedValueRemoved(CKeltorValue* lvSender, CKVString* lvPropertyName, int32_t nIndex, CKeltorValue* lvValue);
  CKVString* GetPropertyName() const { return m_lvPropertyName; }
  int32_t GetIndex() const { return m_nIndex; }
  CKeltorValue* GetValue() const { return m_lvValue; }

 private:
  CKVString* m_lvPropertyName = nullptr;
  int32_t m_nIndex;
  CKeltorValue* m_lvValue;
};

class CKMsg_IndexedValueSet : public CKVContainerMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_IndexedValueSet(CKeltorValue* lvSender, int32_t nIndex, CKeltorValue* lvOldValue, CKeltorValue* lvNewValue)
      : CKVContainerMessage(lvSender), m_nIndex(nIndex), m_lvOldValue(lvOldValue), m_lvNewValue(lvNewValue) {}
  CKMsg_IndexedValueSet(CKeltorValue* lvSender, CKVString* lvPropertyName, int32_t nIndex, CKeltorValue* lvOldValue,
                        CKeltorValue* lvNewValue);
  CKVString* GetPropertyName() const { return m_lvPropertyName; }
  int32_t GetIndex() const { return m_nIndex; }
  CKeltorValue* GetOldValue() const { return m_lvOldValue; }
  CKeltorValue* GetNewValue() const { return m_lvNewValue; }

 private:
  CKVString* m_lvPropertyName = nullptr;
  int32_t m_nIndex;
  CKeltorValue* m_lvOldValue;
  CKeltorValue* m_lvNewValue;
};

// ---- Indexed list: the index is the item's position after an insertion, before an erasure.
class CKMsg_IndexedListItemInserted : public CKVContainerMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_IndexedListItemInserted(CKeltorValue* lvList, int32_t nIndex, CKeltorValue* lvValue)
      : CKVContainerMessage(lvList), m_nIndex(nIndex), m_lvValue(lvValue) {}
  int32_t GetIndex() const { return m_nIndex; }
  CKeltorValue* GetValue() const { return m_lvValue; }

 private:
  int32_t m_nIndex;
  CKeltorValue* m_lvValue;
};

class CKMsg_IndexedListItemErased : public CKVContainerMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_IndexedListItemErased(CKeltorValue* lvList, int32_t nIndex, CKeltorValue* lvValue)
      : CKVContainerMessage(lvList), m_nIndex(nIndex), m_lvValue(lvValue) {}
  int32_t GetIndex() const { return m_nIndex; }
  CKeltorValue* GetValue() const { return m_lvValue; }

 private:
  int32_t m_nIndex;
  CKeltorValue* m_lvValue;
};

// ---- Linked list: the item is the list's item value, stable while the list changes.
class CKMsg_LinkedListItemInserted : public CKVContainerMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_LinkedListItemInserted(CKeltorValue* lvList, CKeltorValue* lvItem, CKeltorValue* lvValue)
      : CKVContainerMessage(lvList), m_lvItem(lvItem), m_lvValue(lvValue) {}
  CKeltorValue* GetItem() const { return m_lvItem; }
  CKeltorValue* GetValue() const { return m_lvValue; }

 private:
  CKeltorValue* m_lvItem;
  CKeltorValue* m_lvValue;
};

class CKMsg_LinkedListItemErased : public CKVContainerMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_LinkedListItemErased(CKeltorValue* lvList, CKeltorValue* lvItem, CKeltorValue* lvValue)
      : CKVContainerMessage(lvList), m_lvItem(lvItem), m_lvValue(lvValue) {}
  CKeltorValue* GetItem() const { return m_lvItem; }
  CKeltorValue* GetValue() const { return m_lvValue; }

 private:
  CKeltorValue* m_lvItem;
  CKeltorValue* m_lvValue;
};

class CKMsg_LinkedListItemValueSet : public CKVContainerMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_LinkedListItemValueSet(CKeltorValue* lvList, CKeltorValue* lvItem, CKeltorValue* lvOldValue,
                               CKeltorValue* lvNewValue)
      : CKVContainerMessage(lvList), m_lvItem(lvItem), m_lvOldValue(lvOldValue), m_lvNewValue(lvNewValue) {}
  CKeltorValue* GetItem() const { return m_lvItem; }
  CKeltorValue* GetOldValue() const { return m_lvOldValue; }
  CKeltorValue* GetNewValue() const { return m_lvNewValue; }

 private:
  CKeltorValue* m_lvItem;
  CKeltorValue* m_lvOldValue;
  CKeltorValue* m_lvNewValue;
};
