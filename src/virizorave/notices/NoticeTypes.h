// The notice types: the one table of every notice that travels between a server pool and a client
// pool. Each notice class registers its row's number and name with its read function through a
// static CNoticeTypeRegistration beside the class; no other number is a notice type.
#pragma once

#include <cstdint>

namespace keltor {

enum ENoticeType : uint32_t {
  // Replication: modules, then object trees, objects and property values.
  NOTICE_REPL_MODULE_ADDED = 0,
  NOTICE_REPL_MODULE_REMOVED = 1,
  NOTICE_REPL_OBJECT_TREE_ADDED = 2,
  NOTICE_REPL_OBJECT_TREE_REMOVED = 3,
  NOTICE_REPL_OBJECT_ADDED = 4,
  NOTICE_REPL_OBJECT_REMOVED = 5,
  NOTICE_REPL_PROP_VALUE_CHANGED = 6,
  NOTICE_REPL_INDEXED_VALUE_ADDED = 7,
  NOTICE_REPL_INDEXED_VALUE_REMOVED = 8,
  NOTICE_REPL_INDEXED_VALUE_SET = 9,
  // The game framework's client sessions and actions.
  NOTICE_CLIENT_CONNECTED = 64,
  NOTICE_CLIENT_DISCONNECTED = 65,
  NOTICE_CLIENT_ACCEPTED = 66,
  NOTICE_CLIENT_REJECTED = 67,
  NOTICE_ACTION_SENT = 68,
  // Events.
  NOTICE_EVENT_REGISTRATION_UPDATED = 128,
  NOTICE_EVENT_SENT = 129,
};

struct NoticeTypeRow {
  ENoticeType eType;
  const char* szName;  // the registered name
};

inline constexpr NoticeTypeRow kNoticeTypes[] = {
    {NOTICE_REPL_MODULE_ADDED, "ReplModuleAdded"},
    {NOTICE_REPL_MODULE_REMOVED, "ReplModuleRemoved"},
    {NOTICE_REPL_OBJECT_TREE_ADDED, "ReplObjectTreeAdded"},
    {NOTICE_REPL_OBJECT_TREE_REMOVED, "ReplObjectTreeRemoved"},
    {NOTICE_REPL_OBJECT_ADDED, "ReplObjectAdded"},
    {NOTICE_REPL_OBJECT_REMOVED, "ReplObjectRemoved"},
    {NOTICE_REPL_PROP_VALUE_CHANGED, "ReplPropValueChanged"},
    {NOTICE_REPL_INDEXED_VALUE_ADDED, "ReplIndexedValueAdded"},
    {NOTICE_REPL_INDEXED_VALUE_REMOVED, "ReplIndexedValueRemoved"},
    {NOTICE_REPL_INDEXED_VALUE_SET, "ReplIndexedValueSet"},
    {NOTICE_CLIENT_CONNECTED, "ClientConnected"},
    {NOTICE_CLIENT_DISCONNECTED, "ClientDisconnected"},
    {NOTICE_CLIENT_ACCEPTED, "ClientAccepted"},
    {NOTICE_CLIENT_REJECTED, "ClientRejected"},
    {NOTICE_ACTION_SENT, "ActionSent"},
    {NOTICE_EVENT_REGISTRATION_UPDATED, "EventRegistrationUpdated"},
    {NOTICE_EVENT_SENT, "EventSent"},
};

}  // namespace keltor
