// The connecting side of the handshake reads what a server answers: whatever the bytes say
// (refusals, versions it does not speak, tokens, last-datagram numbers of any value), the client
// must reach a result, never crash or allocate by what it reads, and keep its reconnect token
// unless the server accepted.
//
// Input: one selector byte (bit 0: resume instead of a new link), then the server's bytes.
#include <cstddef>
#include <cstdint>

#include "virizorave/fuzz/DatagramFuzzLink.h"
#include "virizorave/net/NetworkHandshake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize < 1) return 0;
  CDatagramFuzzLink link;
  CDatagramConnection& rConn = link.Conn();
  link.Feed(pData + 1, nSize - 1);
  constexpr uint32_t kHeld = 0x13572468;
  uint32_t uiReconnectID = kHeld;
  EConnectResult eResult;
  if (pData[0] & 1)
    eResult = NetworkHandshake_Reconnect(&rConn, "pocket", kHeld, &uiReconnectID);
  else
    eResult = NetworkHandshake_Connect(&rConn, "pocket", &uiReconnectID);
  if (eResult != CONNECTION_ACCEPTED && eResult != CONNECTION_FAILED && eResult != CONNECTION_REJECTED)
    __builtin_trap();
  if ((pData[0] & 1) && eResult != CONNECTION_ACCEPTED && uiReconnectID != kHeld) __builtin_trap();
  // The connect method drops the link on any result but accepted; an accepted one ends here too.
  rConn.OnDisconnect();
  return 0;
}
