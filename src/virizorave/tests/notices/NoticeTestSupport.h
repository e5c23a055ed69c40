// Test support for notices: a connection whose peer's incoming stream is its outgoing side, and a
// few notice classes of the tests' own with their readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "virizorave/io/CKeltorStream.h"
#include "virizorave/notices/CNotice.h"
#include "virizorave/notices/CNoticeConnection.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"

namespace zt::test {

// Notice types of the tests, far from the table's numbers.
constexpr uint32_t kTypeText = 0x7E000001;     // int32 number, then a string
constexpr uint32_t kTypeEmpty = 0x7E000002;    // no body
constexpr uint32_t kTypePartial = 0x7E000003;  // a 4-byte body whose reader takes 1 byte
constexpr uint32_t kTypeNeedsReplicator = 0x7E000004;

struct ReceivedText {
  CKeltorPool* pPool;
  int32_t nNumber;
  KeltorPtr<CKVString> lvText;
};

class CTestConnection : public CNoticeConnection {
 public:
  bool SendNoticeToRemote(CNotice& rNotice) override {
    return ZT_CHECK_NOT_NULL(m_pPeer) && WriteNoticeToStream(rNotice, m_pPeer->GetIncomingStream());
  }
  CDoubleBufferedStream& GetIncomingStream() override { return m_objIncoming; }

  CTestConnection* m_pPeer = nullptr;
  CDoubleBufferedStream m_objIncoming{1048576, 33554432, "Incoming"};
  std::vector<ReceivedText> m_vecTexts;  // what kTypeText readers applied to this end
  int m_nOtherReads = 0;                 // readers of the other test types that ran
};

class CNotice_TestText : public CNotice {
 public:
  CNotice_TestText(CKeltorPool* pPool, int32_t nNumber, const char* szText)
      : CNotice(kTypeText), m_pPool(pPool), m_nNumber(nNumber), m_lvText(pPool->GetString(szText)) {}
  bool WriteNoticeToStream(CNoticeConnection* pConnection, CSimpleStream* pStream) override {
    CKeltorStream_Write stream(m_pPool, pConnection ? pConnection->GetReplicator() : nullptr, pStream);
    return stream.ApplyStream(m_nNumber) && stream.ApplyStream(m_lvText);
  }
  static bool ReadNoticeFromStream(CNoticeConnection* pConnection, CSimpleStream* pStream) {
    CKeltorStream_Read stream(pConnection->GetPool(), pConnection->GetReplicator(), pStream);
    ReceivedText received{pConnection->GetPool(), 0, nullptr};
    if (!stream.ApplyStream(received.nNumber) || !stream.ApplyStream(received.lvText)) return false;
    static_cast<CTestConnection*>(pConnection)->m_vecTexts.push_back(received);
    return true;
  }

 private:
  CKeltorPool* m_pPool;
  int32_t m_nNumber;
  KeltorPtr<CKVString> m_lvText;
};

// A notice of a given type whose body is given bytes, or that fails after writing them.
class CNotice_TestBytes : public CNotice {
 public:
  CNotice_TestBytes(uint32_t uiType, std::vector<uint8_t> vecBody, bool bFail = false)
      : CNotice(uiType), m_vecBody(std::move(vecBody)), m_bFail(bFail) {}
  bool WriteNoticeToStream(CNoticeConnection*, CSimpleStream* pStream) override {
    return pStream->WriteData(m_vecBody.data(), m_vecBody.size()) && !m_bFail;
  }

 private:
  std::vector<uint8_t> m_vecBody;
  bool m_bFail;
};

inline bool ReadEmptyNotice(CNoticeConnection* pConnection, CSimpleStream*) {
  ++static_cast<CTestConnection*>(pConnection)->m_nOtherReads;
  return true;
}
inline bool ReadOneByteOfFour(CNoticeConnection* pConnection, CSimpleStream* pStream) {
  ++static_cast<CTestConnection*>(pConnection)->m_nOtherReads;
  uint8_t u = 0;
  return pStream->ReadValue(u);
}
// The way replication notices begin: nothing without the connection's replicator.
inline bool ReadNeedingReplicator(CNoticeConnection* pConnection, CSimpleStream*) {
  ++static_cast<CTestConnection*>(pConnection)->m_nOtherReads;
  return ZT_CHECK_NOT_NULL_AS(pConnection->GetReplicator(), "pReplicator");
}

// Registers the test types for the life of the test program.
inline void RegisterTestNoticeTypes() {
  static CNoticeTypeRegistration s_regText(kTypeText, "TestText", &CNotice_TestText::ReadNoticeFromStream);
  static CNoticeTypeRegistration s_regEmpty(kTypeEmpty, "TestEmpty", &ReadEmptyNotice);
  static CNoticeTypeRegistration s_regPartial(kTypePartial, "TestPartial", &ReadOneByteOfFour);
  static CNoticeTypeRegistration s_regRepl(kTypeNeedsReplicator, "TestNeedsReplicator", &ReadNeedingReplicator);
}

}  // namespace zt::test
