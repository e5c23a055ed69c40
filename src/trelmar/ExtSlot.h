// What the adapters' host slots share: no exception may cross the extension boundary, so each
// slot body runs through CallSlot, which answers the slot's failure value for anything thrown:
//
//   bool CExtServer::TE2_StopServer(TE2Server* pTE2Server) noexcept {
//     return CallSlot(false, [&] { ... return pServer->StopServer(); });
//   }
//
// The check macros name a handle the way the host's header does (for instance "TE2Server"), which
// the plain ZT_CHECK_HANDED_IN, naming the parameter, cannot.
#pragma once

#include "ztcommon/ZTLog.h"

#define ZT_HANDED_IN_AS(ptr, text) \
  ::zt_Checked((ptr) != nullptr, &::zt_LogHandedInNull, (text))
#define ZT_NOT_NULL_AS(ptr, text) \
  ::zt_Checked((ptr) != nullptr, &::zt_LogIsNull, (text))

template <typename Result, typename Body>
Result CallSlot(Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}
