// Notice datagrams arrive from the other end of a link: whatever headers and bodies the bytes make,
// framing them into a connection's incoming stream and reading them back must read or refuse each
// datagram, never crash, allocate by a count the body cannot back, or leave bytes behind.
//
// Input: records of one selector byte, a 16-bit little-endian announced body size, (for an
// unregistered type) a 32-bit type, then up to the announced number of body bytes. The selector
// picks the notice type (a text notice, a value notice, a counted-bytes notice or a raw type) and,
// with its high bit, one byte more than announced; every fourth record the reader drains the
// stream, as a pool's thread does once per tick.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "virizorave/core/CKeltorValue.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/notices/CNotice.h"
#include "virizorave/notices/CNoticeConnection.h"
#include "virizorave/testing/PoolFixture.h"

namespace {

constexpr uint32_t kTypeText = 0x7E000001;
constexpr uint32_t kTypeValue = 0x7E000002;
constexpr uint32_t kTypeCounted = 0x7E000003;

class CFuzzConnection : public CNoticeConnection {
 public:
  bool SendNoticeToRemote(CNotice& rNotice) override { return WriteNoticeToStream(rNotice, m_objIncoming); }
  CDoubleBufferedStream& GetIncomingStream() override { return m_objIncoming; }

 private:
  CDoubleBufferedStream m_objIncoming{4096, 0, "Incoming"};
};

bool ReadText(CNoticeConnection* pConnection, CSimpleStream* pStream) {
  CKeltorStream_Read stream(pConnection->GetPool(), pConnection->GetReplicator(), pStream);
  int32_t nNumber = 0;
  KeltorPtr<CKVString> lvText;
  return stream.ApplyStream(nNumber) && stream.ApplyStream(lvText);
}

bool ReadValue(CNoticeConnection* pConnection, CSimpleStream* pStream) {
  CKeltorStream_Read stream(pConnection->GetPool(), pConnection->GetReplicator(), pStream);
  KeltorPtr<CKeltorValue> lvValue;
  if (!stream.ApplyStream(lvValue)) return false;
  if (lvValue) {
    // What was read writes back and describes itself.
    CKeltorStream_Write writer(pConnection->GetPool());
    (void)writer.ApplyStream(lvValue);
    (void)CKeltorValue::SafeToDebugString(lvValue.get());
  }
  return true;
}

bool ReadCounted(CNoticeConnection*, CSimpleStream* pStream) {
  uint32_t uiCount = 0;
  if (!pStream->ReadValue(uiCount)) return false;
  if (uiCount > pStream->GetBytesLeftToRead()) return false;
  std::vector<uint8_t> vec(uiCount);
  return pStream->ReadData(vec.data(), vec.size());
}

const CNoticeTypeRegistration s_regText(kTypeText, "FuzzText", &ReadText);
const CNoticeTypeRegistration s_regValue(kTypeValue, "FuzzValue", &ReadValue);
const CNoticeTypeRegistration s_regCounted(kTypeCounted, "FuzzCounted", &ReadCounted);

void Drain(CFuzzConnection& rConnection, CKeltorPool* pPool) {
  int nRead = 0;
  (void)rConnection.ReadAllNotices(nRead);
  if (rConnection.GetIncomingStream().GetReadableByteCount() != 0) __builtin_trap();
  // A never-registered type cleans the connection up; the link's owner starts it again.
  if (!rConnection.GetPool()) (void)rConnection.InitConnectionForClient(pPool);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, std::size_t nSize) {
  zt::test::PoolFixture pool(zt::test::PoolFixture::OnFailure::Abort);
  pool.Start();
  // A pool without modules: the connection announces none, so only the input's records arrive.
  zt::test::DropCoreModule(pool.Get());
  {
    CFuzzConnection connection;
    (void)connection.InitConnectionForClient(pool.Get());
    CDoubleBufferedStream& rStream = connection.GetIncomingStream();
    const uint8_t* p = pData;
    const uint8_t* const pEnd = pData + nSize;
    for (int nRecord = 0; pEnd - p >= 3; ++nRecord) {
      const uint8_t uSelector = p[0];
      const uint32_t uiAnnounced = static_cast<uint32_t>(p[1] | (p[2] << 8));
      p += 3;
      static constexpr uint32_t kTypes[] = {kTypeText, kTypeValue, kTypeCounted};
      uint32_t uiType = 0;
      if ((uSelector & 3) < 3) {
        uiType = kTypes[uSelector & 3];
      } else {
        if (pEnd - p < 4) break;
        uiType = static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<uint32_t>(p[3]) << 24);
        p += 4;
      }
      std::size_t nBody = std::min<std::size_t>(uiAnnounced + ((uSelector & 0x80) ? 1 : 0), static_cast<std::size_t>(pEnd - p));
      if (rStream.StartWritingDatagram(CDoubleBufferedStream::DatagramHeader{uiType, uiAnnounced})) {
        // A body shorter or longer than announced is discarded whole by the writer.
        bool bWritten = nBody == 0 || rStream.WriteDatagramBody(p, nBody);
        if (bWritten) (void)rStream.FinishWritingDatagram();
      }
      p += nBody;
      if (nRecord % 4 == 3) Drain(connection, pool.Get());
    }
    Drain(connection, pool.Get());
    connection.CleanupConnection();
  }
  return 0;
}
