// Message words arrive from the peer of a datagram link: whatever the bytes say (unknown types,
// acknowledgements of datagrams never sent, announced bodies of any size, bodies cut short), the
// connection must read or refuse each word, never crash, never hold more than a body it accepts,
// leave only whole datagrams in its incoming stream, and end with the link dropped.
//
// Input: one byte giving how many datagrams (0-7) this side has sent before, then the bytes the
// peer sends. Every few words a sending pass runs and the application thread drains the stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "virizorave/fuzz/DatagramFuzzLink.h"

namespace {

void DrainIncoming(CDatagramConnection& rConn) {
  CDoubleBufferedStream& rStream = rConn.GetIncomingStream();
  while (rStream.GetReadableByteCount() > 0) {
    CDoubleBufferedStream::DatagramHeader header;
    if (!rStream.StartReadingDatagram(header)) __builtin_trap();
    std::vector<uint8_t> vecBody(header.m_uiSize);
    if (header.m_uiSize > 0 && !rStream.ReadDatagramBody(vecBody.data(), vecBody.size())) __builtin_trap();
    if (!rStream.FinishReadingDatagram()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  if (nSize < 1) return 0;
  CDatagramFuzzLink link;
  CDatagramConnection& rConn = link.Conn();
  for (uint8_t i = 0; i < (pData[0] & 7); ++i) {
    CDoubleBufferedStream& rStream = rConn.GetOutgoingStream();
    const uint8_t abyBody[8] = {i, i, i, i, i, i, i, i};
    if (!rStream.StartWritingDatagram({7, i}) || (i > 0 && !rStream.WriteDatagramBody(abyBody, i)) ||
        !rStream.FinishWritingDatagram())
      __builtin_trap();
    rConn.IncReadyToSendCount();
  }
  (void)rConn.SendMessages();
  link.Feed(pData + 1, nSize - 1);

  for (int nWord = 0; rConn.IsConnected(); ++nWord) {
    // The owner drops a link whose word this side cannot handle.
    if (!rConn.RecvMsg()) rConn.OnDisconnect();
    if (nWord % 8 == 7) {
      link.Clock().Advance(CDatagramConnection::KEEP_ALIVE_INTERVAL);
      if (rConn.IsReadyToSend()) (void)rConn.SendMessages();
      DrainIncoming(rConn);
    }
  }
  DrainIncoming(rConn);
  return 0;
}
