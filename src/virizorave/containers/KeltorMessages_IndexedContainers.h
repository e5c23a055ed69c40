// The change messages of the value containers. Each is built on the sender's stack for one
// synchronous dispatch and holds plain pointers; receivers tell the kinds apart with
// KeltorMessageCast<CKMsg_...>.
//
//   if (const auto* pAdded = KeltorMessageCast<CKMsg_IndexedValueAdded>(pMsg))
//     Follow(pAdded->GetIndex(), pAdded->GetValue());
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

// Kind test: the message as M when it is one, else null. Kinds compare by the address of their
// registered name.
template <typename M>
const M* KeltorMessageCast(const CKeltorMessage* pMsg) {
  return (pMsg && pMsg->GetMessageType() == M::GetStaticMessageType()) ? static_cast<const M*>(pMsg) : nullptr;
}

#define KELTOR_MESSAGE_KIND()                                                    \
  static const char* GetStaticMessageType();                                     \
  const char* GetMessageType() const override { return GetStaticMessageType(); }

// Base of the messages for a value that came or went at a place: a map's key, a list's index or a
// linked list's item. Each kind names the place with its own getter.
template <typename TPlace>
class CKVPlacedValueMessage : public CKVSenderMessage {
 public:
  CKVPlacedValueMessage(CKeltorValue* lvContainer, TPlace place, CKeltorValue* lvValue)
      : CKVSenderMessage(lvContainer), m_place(place), m_lvValue(lvValue) {}
  CKeltorValue* GetValue() const { return m_lvValue; }

 protected:
  TPlace GetPlace() const { return m_place; }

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
  bool IsPropChange() const override { return true; }
  CKVString* GetPropName() const { return GetPlace(); }
};

// ---- Map: the key is the one passed to the changing call.
class CKMsg_KeyedValueAdded : public CKVPlacedValueMessage<CKeltorValue*> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  CKeltorValue* GetKey() const { return GetPlace(); }
};

class CKMsg_KeyedValueRemoved : public CKVPlacedValueMessage<CKeltorValue*> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  CKeltorValue* GetKey() const { return GetPlace(); }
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

 private:
  CKVString* m_lvPropertyName = nullptr;
};

// ---- Indexed list: the index is the item's position after an insertion, before an erasure.
class CKMsg_IndexedListItemInserted : public CKVPlacedValueMessage<int32_t> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  int32_t GetIndex() const { return GetPlace(); }
};

class CKMsg_IndexedListItemErased : public CKVPlacedValueMessage<int32_t> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  int32_t GetIndex() const { return GetPlace(); }
};

// ---- Linked list: the item is the list's item value, stable while the list changes.
class CKMsg_LinkedListItemInserted : public CKVPlacedValueMessage<CKeltorValue*> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  CKeltorValue* GetItem() const { return GetPlace(); }
};

class CKMsg_LinkedListItemErased : public CKVPlacedValueMessage<CKeltorValue*> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedValueMessage::CKVPlacedValueMessage;
  CKeltorValue* GetItem() const { return GetPlace(); }
};

class CKMsg_LinkedListItemValueSet : public CKVPlacedChangeMessage<CKeltorValue*> {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVPlacedChangeMessage::CKVPlacedChangeMessage;
  CKeltorValue* GetItem() const { return GetPlace(); }
};
