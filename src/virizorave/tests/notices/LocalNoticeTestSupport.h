// Test support for the in-process transport: notices whose readers file what arrives in an inbox
// attached to the receiving connection (any connection class will do), and a game-server double
// that carries the "NoticeServer" listener interface, records what it is told and, like a game
// server, attaches its record (the inbox) to a connection it is told of.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "virizorave/context/CKeltorPool.h"
#include "virizorave/core/CKVType.h"
#include "virizorave/io/CKeltorStream.h"
#include "virizorave/notices/CKeltorInterface_NoticeServer.h"
#include "virizorave/notices/CNotice.h"
#include "virizorave/notices/CNoticeConnection.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/values/CKVString.h"
#include "ztcommon/ZTLog.h"

namespace zt::test {

constexpr uint32_t kTypeLocalText = 0x7E000011;  // int32 number, then a string
constexpr uint32_t kTypeLocalBlob = 0x7E000012;  // bytes; the reader takes them all

struct LocalReceived {
  CKeltorPool* pPool;
  int32_t nNumber;
  KeltorPtr<CKVString> lvText;
};

// What the local test notices' readers applied to a connection.
class CNCD_LocalInbox : public CNoticeConnectionData {
 public:
  static const CNoticeConnectionDataType* GetStaticType() {
    static const CNoticeConnectionDataType s_type{"LocalInbox"};
    return &s_type;
  }
  const CNoticeConnectionDataType* GetType() const override { return GetStaticType(); }

  std::vector<LocalReceived> m_vecTexts;
  std::vector<std::size_t> m_vecBlobSizes;
};

class CNotice_LocalText : public CNotice {
 public:
  CNotice_LocalText(CKeltorPool* pPool, int32_t nNumber, const std::string& strText)
      : CNotice(kTypeLocalText), m_pPool(pPool), m_nNumber(nNumber), m_lvText(pPool->GetString(strText.c_str())) {}
  bool WriteNoticeToStream(CNoticeConnection* pConnection, CSimpleStream* pStream) override {
    CKeltorStream_Write stream(m_pPool, pConnection ? pConnection->GetReplicator() : nullptr, pStream);
    return stream.ApplyStream(m_nNumber) && stream.ApplyStream(m_lvText);
  }
  static bool ReadNoticeFromStream(CNoticeConnection* pConnection, CSimpleStream* pStream) {
    auto* pInbox = pConnection->GetConnectionData<CNCD_LocalInbox>();
    if (!ZT_CHECK_NOT_NULL(pInbox)) return false;
    CKeltorStream_Read stream(pConnection->GetPool(), pConnection->GetReplicator(), pStream);
    LocalReceived received{pConnection->GetPool(), 0, nullptr};
    if (!stream.ApplyStream(received.nNumber) || !stream.ApplyStream(received.lvText)) return false;
    pInbox->m_vecTexts.push_back(received);
    return true;
  }

 private:
  CKeltorPool* m_pPool;
  int32_t m_nNumber;
  KeltorPtr<CKVString> m_lvText;
};

inline bool ReadLocalBlob(CNoticeConnection* pConnection, CSimpleStream* pStream) {
  auto* pInbox = pConnection->GetConnectionData<CNCD_LocalInbox>();
  if (!ZT_CHECK_NOT_NULL(pInbox)) return false;
  std::vector<uint8_t> vecBody(pStream->GetBytesLeftToRead());
  if (!pStream->ReadData(vecBody.data(), vecBody.size())) return false;
  pInbox->m_vecBlobSizes.push_back(vecBody.size());
  return true;
}

inline void RegisterLocalNoticeTypes() {
  static CNoticeTypeRegistration s_regText(kTypeLocalText, "LocalText", &CNotice_LocalText::ReadNoticeFromStream);
  static CNoticeTypeRegistration s_regBlob(kTypeLocalBlob, "LocalBlob", &ReadLocalBlob);
}

// The library registers the listener kinds at load; a test program does it before its first pool.
inline void EnsureNoticeServerInterfaceKind() {
  // The value kinds first: they own IDs 0 to 28 whichever test runs first.
  ASSERT_TRUE(RegisterInterfaceKindsOnce());
  static const bool s_bRegistered = CKeltorInterface_NoticeServer::GetStaticRegData().m_nID >= 0 ||
                                    CKeltorInterface::CRegistrar::RegisterInterface(
                                        &CKeltorInterface_NoticeServer::GetStaticRegData());
  ASSERT_TRUE(s_bRegistered);
}

// The game server as a notice server sees it. Used on the server pool's thread only.
class TLocalGameServer : public CKeltorValue {
 public:
  static const CKeltorTypeData* GetStaticTypeData() {
    static CTmplKeltorTypeData<TLocalGameServer> s_typeData("testLocalGameServer", nullptr);
    return &s_typeData;
  }
  const CKeltorTypeData* GetTypeData() const override { return GetStaticTypeData(); }
  static KeltorPtr<CKVType> CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData);

  std::vector<std::string> m_vecCalls;       // "Established", "Closed", ... in order
  CNoticeConnection* m_pLastConnection = nullptr;
  bool m_bAnswer = true;                     // what the notifications answer
};

class CLocalGameServerListener : public CKeltorInterface_NoticeServer {
 public:
  bool HookupNoticeServer(CKeltorValue* lvValue, CNoticeServer*, CKVString*) override {
    return Record(lvValue, "Hookup", nullptr);
  }
  bool UnhookNoticeServer(CKeltorValue* lvValue, CNoticeServer*) override { return Record(lvValue, "Unhook", nullptr); }
  bool NotifyConnectionEstablished(CKeltorValue* lvValue, CNoticeServer*, CNoticeConnection* pConnection) override {
    if (!Record(lvValue, "Established", pConnection)) return false;
    // As a game server attaches its connection data.
    return pConnection->AddConnectionData(CNoticeConnectionData::Create<CNCD_LocalInbox>());
  }
  bool NotifyConnectionReestablished(CKeltorValue* lvValue, CNoticeServer*, CNoticeConnection* pConnection) override {
    return Record(lvValue, "Reestablished", pConnection);
  }
  bool NotifyConnectionLost(CKeltorValue* lvValue, CNoticeServer*, CNoticeConnection* pConnection) override {
    return Record(lvValue, "Lost", pConnection);
  }
  bool NotifyConnectionClosed(CKeltorValue* lvValue, CNoticeServer*, CNoticeConnection* pConnection) override {
    return Record(lvValue, "Closed", pConnection);
  }

 private:
  static bool Record(CKeltorValue* lvValue, const char* szCall, CNoticeConnection* pConnection) {
    auto* lvServer = static_cast<TLocalGameServer*>(lvValue);
    lvServer->m_vecCalls.emplace_back(szCall);
    lvServer->m_pLastConnection = pConnection;
    return lvServer->m_bAnswer;
  }
};

inline KeltorPtr<CKVType> TLocalGameServer::CreateType(CKeltorPool* pPool, const CKeltorTypeData* pTypeData) {
  KeltorPtr<CKVType> lvType = CKVType::Create(pPool, pTypeData);
  lvType->AddInterface(new CLocalGameServerListener());
  return lvType;
}

}  // namespace zt::test
