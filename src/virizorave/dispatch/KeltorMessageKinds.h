// The twenty change-message kinds, one row each: KELTOR_MESSAGE_KIND_ROW(class). A file that does
// something for every kind defines the row macro, includes this list and undefines it again:
//
//   #define KELTOR_MESSAGE_KIND_ROW(Kind) &Kind::GetStaticMessageType,
//   #include "virizorave/dispatch/KeltorMessageKinds.h"
//   #undef KELTOR_MESSAGE_KIND_ROW
//
// A kind's ID is handed out on its first use. Library start-up uses every kind in this order, so
// the IDs are 0 to 19 as listed in every run, and no pool thread ever registers a kind in the
// registry they all share. Nothing stores or sends the IDs; a new kind goes last.
//
// No include guard: the list is meant to be included more than once.

// Property values first: every other kind of change is also told as a property change.
KELTOR_MESSAGE_KIND_ROW(CKMsg_PropValueChanged)
KELTOR_MESSAGE_KIND_ROW(CKMsg_PropertyAdded)
KELTOR_MESSAGE_KIND_ROW(CKMsg_PropertyRemoved)
// Object trees.
KELTOR_MESSAGE_KIND_ROW(CKMsg_ChildObjectAdded)
KELTOR_MESSAGE_KIND_ROW(CKMsg_ChildObjectRemoved)
// Maps.
KELTOR_MESSAGE_KIND_ROW(CKMsg_KeyedValueAdded)
KELTOR_MESSAGE_KIND_ROW(CKMsg_KeyedValueSet)
KELTOR_MESSAGE_KIND_ROW(CKMsg_KeyedValueRemoved)
// Indexed sets, then what only indexed lists send.
KELTOR_MESSAGE_KIND_ROW(CKMsg_IndexedValueAdded)
KELTOR_MESSAGE_KIND_ROW(CKMsg_IndexedValueRemoved)
KELTOR_MESSAGE_KIND_ROW(CKMsg_IndexedValueSet)
KELTOR_MESSAGE_KIND_ROW(CKMsg_IndexedListItemInserted)
KELTOR_MESSAGE_KIND_ROW(CKMsg_IndexedListItemErased)
// Keyed object tables.
KELTOR_MESSAGE_KIND_ROW(CKMsg_KOTEntryAdded)
KELTOR_MESSAGE_KIND_ROW(CKMsg_KOTEntryRemoved)
KELTOR_MESSAGE_KIND_ROW(CKMsg_ObjectAddedToKOTEntry)
KELTOR_MESSAGE_KIND_ROW(CKMsg_ObjectRemovedFromKOTEntry)
// Linked lists.
KELTOR_MESSAGE_KIND_ROW(CKMsg_LinkedListItemInserted)
KELTOR_MESSAGE_KIND_ROW(CKMsg_LinkedListItemErased)
KELTOR_MESSAGE_KIND_ROW(CKMsg_LinkedListItemValueSet)
