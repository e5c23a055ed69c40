// The accepting side of the handshake reads what a connecting client sends: whatever the bytes
// say (pocket ids of any length, offers of any count, unknown states), the server must answer or
// refuse, never crash, never hold more than its caps allow, and the link ends dropped.
//
// Input: the bytes the client sends. A resume that is accepted is confirmed, then refused, as the
// server's resume pass would do with two different attempts.
#include <cstddef>
#include <cstdint>

#include "virizorave/fuzz/DatagramFuzzLink.h"
#include "virizorave/net/NetworkHandshake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  CDatagramFuzzLink link;
  CDatagramConnection& rConn = link.Conn();
  link.Feed(pData, nSize);
  bool bIsReconnect = false;
  uint32_t uiReconnectID = 0;
  uint32_t uiLastReceived = CDatagramConnection::INVALID_DATAGRAM_ID;
  const bool bAccepted = NetworkHandshake_Accept(&rConn, &bIsReconnect, &uiReconnectID, &uiLastReceived);
  if (bAccepted && !bIsReconnect && rConn.GetReconnectID() == 0) __builtin_trap();
  if (bAccepted && bIsReconnect) {
    (void)NetworkHandshake_ConfirmReconnect(&rConn, uiLastReceived);
    (void)NetworkHandshake_RejectReconnect(&rConn);
  }
  // The server deletes a connection whose handshake failed; the link goes with it.
  rConn.OnDisconnect();
  return 0;
}
