// The change messages of the value containers. Each is built on the sender's stack for one
// synchronous dispatch and holds plain pointers; receivers tell the kinds apart with
// KeltorMessageCast<CKMsg_...>. A kind that adds a value names it GetNewValue, one that takes a
// value away GetOldValue.
//
//   if (const auto* pAdded = KeltorMessageCast<CKMsg_IndexedValueAdded>(pMsg))
//     Follow(pAdded->GetIndex(), pAdded->GetNewValue());
#pragma once

#include <cstdint>

#include "virizorave/dispatch/CKeltorMessage.h"

class CKeltorValue;
class CKVString;

// Base of the container messages: the value that reports the change.
class CKVSenderMessage : public CKeltorMessage {
 public:
  explicit CKVSenderMessage(CKeltorValue* lvSender) : m_lvSender(lvSender) {}
  CKeltorValue* GetSender() const { return m_lvSender; }

 private:
  CKeltorValue* m_lvSender;
};

// Base of the messages for a value that came or went at a place: a map's key, a list's index or a
// linked list's item. Each kind names the place with its own getter.
template <typename TPlace>
class CKVPlacedValueMessage : public CKVSenderMessage {
 public:
  CKVPlacedValueMessage(CKeltorValue* lvContainer, TPlace place, CKeltorValue* lvValue)
      : CKVSenderMessage(lvContainer), m_place(place), m_lvValue(lvValue) {}

 protected:
  TPlace GetPlace() const { return m_place; }
  CKeltorValue* GetPlacedValue() const { return m_lvValue; }

 private:
  TPlace m_place;
  CKeltorValue* m_lvValue;
};

// Base of the messages for a value replaced by another at a place.
template <typename TPlace>
class CKVPlacedChangeMessage : public CKVSenderMessage {
 public:
  CKVPlacedChangeMessage(CKeltorValue* lvContainer, TPlace place, CKeltorValue* lvOldValue, CKeltorValue* lvNewValue)
      : CKVSenderMessage(lvContainer), m_place(place), m_lvOldValue(lvOldValue), m_lvNewValue(lvNewValue) {}
  CKeltorValue* GetOldValue() const { return m_lvOldValue; }
  CKeltorValue* GetNewValue() const { return m_lvNewValue; }

 protected:
  TPlace GetPlace() const { return m_place; }

 private:
  TPlace m_place;
  CKeltorValue* m_lvOldValue;
  CKeltorValue* m_lvNewValue;
};

// A change of a builtin property ("length", "size", "first", "last"): the owner, the property's
// interned name, the old and the new value.
class CKMsg_PropValueChanged : public CKVPlacedChangeMessage<CKVString*> {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_PropValueChanged(CKeltorValue* lvOwner, CKVString* lvPropName, CKeltorValue* lvOldValue,
                         CKeltorValue* lvNewValue)
      : CKVPlacedChangeMessage(lvOwner, lvPropName, lvOldValue, lvNewValue) {}
  CKVString* GetPropName() const { return GetPlace(); }
  // The sender's slot of the property when the sender is an object; null otherwise.
  PropData* GetProperty() const override;
};

// ---- Map: the key is the one passed to the changing call.
class CKMsg_KeyedValueAdded : public CKVPlacedValueMessage<CKeltorValue*> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  CKeltorValue* GetKey() const { return GetPlace(); }
  CKeltorValue* GetNewValue() const { return GetPlacedValue(); }
};

class CKMsg_KeyedValueRemoved : public CKVPlacedValueMessage<CKeltorValue*> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  CKeltorValue* GetKey() const { return GetPlace(); }
  CKeltorValue* GetOldValue() const { return GetPlacedValue(); }
};

class CKMsg_KeyedValueSet : public CKVPlacedChangeMessage<CKeltorValue*> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedChangeMessage::CKVPlacedChangeMessage;
  CKeltorValue* GetKey() const { return GetPlace(); }
};

// ---- Indexed containers. The property name is empty except for a property's storage, whose
// sender is then the object owning the property.
class CKMsg_IndexedValueAdded : public CKVPlacedValueMessage<int32_t> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  CKMsg_IndexedValueAdded(CKeltorValue* lvSender, CKVString* lvPropertyName, int32_t nIndex, CKeltorValue* lvValue);
  CKVString* GetPropertyName() const { return m_lvPropertyName; }
  int32_t GetIndex() const { return GetPlace(); }

  CKeltorValue* GetNewValue() const { return GetPlacedValue(); }
  // The owning object's slot of the property; null without a property name.
  PropData* GetProperty() const override;

 private:
  CKVString* m_lvPropertyName = nullptr;
};

class CKMsg_IndexedValueRemoved : public CKVPlacedValueMessage<int32_t> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  CKMsg_IndexedValueRemoved(CKeltorValue* lvSender, CKVString* lvPropertyName, int32_t nIndex, CKeltorValue* lvValue);
  CKVString* GetPropertyName() const { return m_lvPropertyName; }
  int32_t GetIndex() const { return GetPlace(); }

  CKeltorValue* GetOldValue() const { return GetPlacedValue(); }
  // The owning object's slot of the property; null without a property name.
  PropData* GetProperty() const override;

 private:
  CKVString* m_lvPropertyName = nullptr;
};

class CKMsg_IndexedValueSet : public CKVPlacedChangeMessage<int32_t> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedChangeMessage::CKVPlacedChangeMessage;
  CKMsg_IndexedValueSet(CKeltorValue* lvSender, CKVString* lvPropertyName, int32_t nIndex, CKeltorValue* lvOldValue,
                        CKeltorValue* lvNewValue);
  CKVString* GetPropertyName() const { return m_lvPropertyName; }
  int32_t GetIndex() const { return GetPlace(); }

  PropData* GetProperty() const override;

 private:
  CKVString* m_lvPropertyName = nullptr;
};

// ---- Indexed list: the index is the item's position after an insertion, before an erasure.
class CKMsg_IndexedListItemInserted : public CKVPlacedValueMessage<int32_t> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  int32_t GetIndex() const { return GetPlace(); }
  CKeltorValue* GetNewValue() const { return GetPlacedValue(); }
};

class CKMsg_IndexedListItemErased : public CKVPlacedValueMessage<int32_t> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  int32_t GetIndex() const { return GetPlace(); }
  CKeltorValue* GetOldValue() const { return GetPlacedValue(); }
};

// ---- Linked list: the item is the list's item value, stable while the list changes.
class CKMsg_LinkedListItemInserted : public CKVPlacedValueMessage<CKeltorValue*> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  CKeltorValue* GetItem() const { return GetPlace(); }
  CKeltorValue* GetNewValue() const { return GetPlacedValue(); }
};

class CKMsg_LinkedListItemErased : public CKVPlacedValueMessage<CKeltorValue*> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  CKeltorValue* GetItem() const { return GetPlace(); }
  CKeltorValue* GetOldValue() const { return GetPlacedValue(); }
};

class CKMsg_LinkedListItemValueSet : public CKVPlacedChangeMessage<CKeltorValue*> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedChangeMessage::CKVPlacedChangeMessage;
  CKeltorValue* GetItem() const { return GetPlace(); }
};
