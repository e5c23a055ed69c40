// The interface kinds of the notice transports, "NoticeServer" and "NoticeClient": registered by the
// library at load, after the value interface kinds, so that they take the IDs after those.
//
//   if (!RegisterValueInterfaceKinds() || !RegisterNoticeInterfaceKinds()) ...
//   ...
//   UnregisterNoticeInterfaceKinds();
#pragma once

// A kind someone else registered already is left as it is, and stays theirs at unregistration.
bool RegisterNoticeInterfaceKinds();
// Unregisters the kinds this library registered; true when none is left of them.
bool UnregisterNoticeInterfaceKinds();
