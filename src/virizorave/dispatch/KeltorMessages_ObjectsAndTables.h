// The change messages of property lists, object trees and keyed object tables. Like the container
// messages, each is built on the sender's stack for one dispatch and holds plain pointers. Entries,
// objects and property lists are named as values: receivers cast them to the kind they watch.
//
//   if (const auto* pAdded = KeltorMessageCast<CKMsg_ChildObjectAdded>(pMsg))
//     Adopt(pAdded->GetChild());
#pragma once

#include <cstdint>

#include "virizorave/dispatch/CKeltorMessage.h"

class CKVString;

// ---- Property lists: sent after the list's CKMsg_PropValueChanged for the same name.
class CKMsg_PropertyAdded : public CKeltorMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_PropertyAdded(CKeltorValue* lvPropList, CKVString* lvPropName, CKeltorValue* lvValue)
      : m_lvPropList(lvPropList), m_lvPropName(lvPropName), m_lvValue(lvValue) {}
  CKeltorValue* GetPropList() const { return m_lvPropList; }
  CKVString* GetPropName() const { return m_lvPropName; }
  CKeltorValue* GetNewValue() const { return m_lvValue; }

 private:
  CKeltorValue* m_lvPropList;
  CKVString* m_lvPropName;
  CKeltorValue* m_lvValue;
};

class CKMsg_PropertyRemoved : public CKeltorMessage {
 public:
  KELTOR_MESSAGE_KIND()
  CKMsg_PropertyRemoved(CKeltorValue* lvPropList, CKVString* lvPropName, CKeltorValue* lvOldValue)
      : m_lvPropList(lvPropList), m_lvPropName(lvPropName), m_lvOldValue(lvOldValue) {}
  CKeltorValue* GetPropList() const { return m_lvPropList; }
  CKVString* GetPropName() const { return m_lvPropName; }
  CKeltorValue* GetOldValue() const { return m_lvOldValue; }

 private:
  CKeltorValue* m_lvPropList;
  CKVString* m_lvPropName;
  CKeltorValue* m_lvOldValue;
};

// ---- Object trees: sent through the parent's dispatcher.
// What a child's arrival and departure both carry.
class CKVChildObjectMessage : public CKeltorMessage {
 public:
  CKVChildObjectMessage(CKeltorValue* lvParent, CKeltorValue* lvChild) : m_lvParent(lvParent), m_lvChild(lvChild) {}
  CKeltorValue* GetParent() const { return m_lvParent; }
  CKeltorValue* GetChild() const { return m_lvChild; }

 private:
  CKeltorValue* m_lvParent;
  CKeltorValue* m_lvChild;
};

class CKMsg_ChildObjectAdded : public CKVChildObjectMessage {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVChildObjectMessage::CKVChildObjectMessage;
};

class CKMsg_ChildObjectRemoved : public CKVChildObjectMessage {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVChildObjectMessage::CKVChildObjectMessage;
};

// ---- Keyed object tables. Every index above an entry sends the entry's arrival and departure,
// and the message does not name the index that sends it.
// What an entry's arrival and departure both carry.
class CKVKOTEntryMessage : public CKeltorMessage {
 public:
  explicit CKVKOTEntryMessage(CKeltorValue* lvEntry) : m_lvEntry(lvEntry) {}
  CKeltorValue* GetEntry() const { return m_lvEntry; }

 private:
  CKeltorValue* m_lvEntry;
};

class CKMsg_KOTEntryAdded : public CKVKOTEntryMessage {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVKOTEntryMessage::CKVKOTEntryMessage;
};

class CKMsg_KOTEntryRemoved : public CKVKOTEntryMessage {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVKOTEntryMessage::CKVKOTEntryMessage;
};

// What an object's arrival at and departure from an entry both carry: the object and its index in
// the property's indexed set.
class CKVKOTEntryObjectMessage : public CKVKOTEntryMessage {
 public:
  CKVKOTEntryObjectMessage(CKeltorValue* lvEntry, int32_t nIndex, CKeltorValue* lvObject)
      : CKVKOTEntryMessage(lvEntry), m_nIndex(nIndex), m_lvObject(lvObject) {}
  int32_t GetIndex() const { return m_nIndex; }
  CKeltorValue* GetObject() const { return m_lvObject; }

 private:
  int32_t m_nIndex;
  CKeltorValue* m_lvObject;
};

class CKMsg_ObjectAddedToKOTEntry : public CKVKOTEntryObjectMessage {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVKOTEntryObjectMessage::CKVKOTEntryObjectMessage;
};

class CKMsg_ObjectRemovedFromKOTEntry : public CKVKOTEntryObjectMessage {
 public:
  KELTOR_MESSAGE_KIND()
  using CKVKOTEntryObjectMessage::CKVKOTEntryObjectMessage;
};
