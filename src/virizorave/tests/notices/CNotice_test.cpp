// The notice-type registry and the framing of notices into datagrams and back.
#include "virizorave/notices/CNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/notices/NoticeTypes.h"
#include "virizorave/tests/ValueTestSupport.h"
#include "virizorave/tests/notices/NoticeTestSupport.h"

namespace zt::test {
namespace {

bool ReadFirst(CNoticeConnection*, CSimpleStream*) { return true; }
bool ReadSecond(CNoticeConnection*, CSimpleStream*) { return false; }

TEST(NoticeTypeRegistryTest, TheFirstRegistrationOfATypeStays) {
  constexpr uint32_t kType = 0x7E0000A1;
  ASSERT_TRUE(CNotice::RegisterNoticeType(kType, "First", &ReadFirst));
  LogCapture capture;
  EXPECT_FALSE(CNotice::RegisterNoticeType(kType, "Second", &ReadSecond));
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"rTypeInfo.m_pfReadNoticeFromStream == 0 is false",
                                      "Already registered notice type 0x7E0000A1 as First, now registering as Second"}));
  EXPECT_EQ(CNotice::FindNoticeType(kType)->m_pfReadNoticeFromStream, &ReadFirst);
  EXPECT_EQ(CNotice::FindNoticeType(kType)->m_strName, "First");
  ASSERT_TRUE(CNotice::UnregisterNoticeType(kType));
}

TEST(NoticeTypeRegistryTest, UnregisteringEmptiesTheEntryAndFreesTheTypeForANewRegistration) {
  constexpr uint32_t kType = 0x7E0000A2;
  LogCapture capture;
  EXPECT_FALSE(CNotice::UnregisterNoticeType(kType));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"rTypeInfo.m_pfReadNoticeFromStream is NULL"});
  EXPECT_EQ(CNotice::FindNoticeType(kType), nullptr) << "a failed unregistration must not make the type known";

  ASSERT_TRUE(CNotice::RegisterNoticeType(kType, "First", &ReadFirst));
  ASSERT_TRUE(CNotice::UnregisterNoticeType(kType));
  ASSERT_NE(CNotice::FindNoticeType(kType), nullptr);
  EXPECT_EQ(CNotice::FindNoticeType(kType)->m_pfReadNoticeFromStream, nullptr);
  EXPECT_EQ(CNotice::FindNoticeType(kType)->m_strName, "");
  EXPECT_TRUE(CNotice::RegisterNoticeType(kType, "Again", &ReadSecond));
  EXPECT_TRUE(CNotice::UnregisterNoticeType(kType));
  EXPECT_FALSE(CNotice::RegisterNoticeType(kType, "NoReader", nullptr));
}

TEST(NoticeTypeRegistryTest, TheTableHoldsSeventeenDistinctTypesInThreeBands) {
  std::vector<uint32_t> vecTypes;
  for (const auto& row : keltor::kNoticeTypes) {
    const uint32_t u = row.eType;
    EXPECT_TRUE(u <= 9 || (u >= 64 && u <= 68) || u == 128 || u == 129) << u;
    vecTypes.push_back(u);
  }
  EXPECT_EQ(vecTypes.size(), 17u);
  EXPECT_TRUE(std::is_sorted(vecTypes.begin(), vecTypes.end()));
  EXPECT_EQ(std::adjacent_find(vecTypes.begin(), vecTypes.end()), vecTypes.end());
}

class NoticeFramingTest : public PoolTest {
 protected:
  void SetUp() override {
    StartPool<>();
    RegisterTestNoticeTypes();
    m_server.m_pPeer = &m_client;
    m_client.m_pPeer = &m_server;
    ASSERT_TRUE(m_client.InitConnectionForClient(m_pPool));
  }
  void TearDown() override {
    m_client.CleanupConnection();
    m_server.CleanupConnection();
    m_client.m_vecTexts.clear();
    FinishPool();
  }
  std::vector<uint8_t> Waiting(CTestConnection& rConnection) {
    std::vector<uint8_t> vec(rConnection.GetIncomingStream().GetReadableByteCount());
    if (!vec.empty()) EXPECT_TRUE(rConnection.GetIncomingStream().PeekData(vec.data(), vec.size()));
    return vec;
  }

  CTestConnection m_server;
  CTestConnection m_client;
};

TEST_F(NoticeFramingTest, ANoticeIsOneDatagramOfItsTypeAndBodySize) {
  CNotice_TestText notice(m_pPool, 5, "abc");
  ASSERT_TRUE(m_server.SendNoticeToRemote(notice));
  EXPECT_EQ(Waiting(m_client), (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x7E, 0x0B, 0x00, 0x00, 0x00,  // header
                                                     0x05, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'}));
  int nRead = -1;
  ASSERT_TRUE(m_client.ReadAllNotices(nRead));
  EXPECT_EQ(nRead, 1);
  ASSERT_EQ(m_client.m_vecTexts.size(), 1u);
  EXPECT_EQ(m_client.m_vecTexts[0].nNumber, 5);
  EXPECT_EQ(m_client.m_vecTexts[0].lvText.get(), m_pPool->GetString("abc").get());
}

TEST_F(NoticeFramingTest, ANoticeWithoutABodyIsAHeaderOfSizeZero) {
  CNotice_TestBytes notice(kTypeEmpty, {});
  ASSERT_TRUE(m_server.SendNoticeToRemote(notice));
  EXPECT_EQ(Waiting(m_client), (std::vector<uint8_t>{0x02, 0x00, 0x00, 0x7E, 0x00, 0x00, 0x00, 0x00}));
  int nRead = -1;
  ASSERT_TRUE(m_client.ReadAllNotices(nRead));
  EXPECT_EQ(nRead, 1);
  EXPECT_EQ(m_client.m_nOtherReads, 1);
}

TEST_F(NoticeFramingTest, ABodyWriterThatFailsMidwayLeavesNothingBehind) {
  CNotice_TestText first(m_pPool, 1, "first");
  ASSERT_TRUE(m_server.SendNoticeToRemote(first));
  CNotice_TestText second(m_pPool, 2, "second");
  ASSERT_TRUE(m_server.SendNoticeToRemote(second));  // waits in the write buffer
  CNotice_TestBytes failing(kTypeEmpty, {1, 2, 3, 4, 5}, true);
  LogCapture capture;
  EXPECT_FALSE(m_server.SendNoticeToRemote(failing));
  EXPECT_TRUE(capture.Contains("Call pNotice->WriteNoticeToStream(pUserData->m_pConnection, &objNoticeStream) failed"));
  CNotice_TestText third(m_pPool, 3, "third");
  ASSERT_TRUE(m_server.SendNoticeToRemote(third));

  int nRead = -1;
  ASSERT_TRUE(m_client.ReadAllNotices(nRead));
  EXPECT_EQ(nRead, 3);
  ASSERT_EQ(m_client.m_vecTexts.size(), 3u);
  EXPECT_EQ(m_client.m_vecTexts[2].nNumber, 3);
  EXPECT_EQ(m_client.m_nOtherReads, 0);
}

TEST_F(NoticeFramingTest, ANeverRegisteredTypeCleansTheConnectionUpAndIsSkipped) {
  for (uint32_t uiType : {10u, 63u, 130u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(uiType);
    if (!m_client.GetPool()) ASSERT_TRUE(m_client.InitConnectionForClient(m_pPool));
    m_client.m_nOtherReads = 0;
    m_client.m_vecTexts.clear();
    CNotice_TestText first(m_pPool, 1, "one");
    CNotice_TestBytes invalid(uiType, {9, 9, 9});
    CNotice_TestBytes needsReplicator(kTypeNeedsReplicator, {7});
    ASSERT_TRUE(m_server.SendNoticeToRemote(first));
    ASSERT_TRUE(m_server.SendNoticeToRemote(invalid));
    ASSERT_TRUE(m_server.SendNoticeToRemote(needsReplicator));

    LogCapture capture;
    int nRead = -1;
    ASSERT_TRUE(m_client.ReadAllNotices(nRead));
    EXPECT_EQ(nRead, 1);
    EXPECT_EQ(m_client.m_vecTexts.size(), 1u);
    char szMessage[128];
    std::snprintf(szMessage, sizeof(szMessage),
                  "0x%08X is an invalid notice type.  This connection cannot be maintained, cleaning it up.", uiType);
    EXPECT_TRUE(capture.Contains(szMessage));
    EXPECT_EQ(m_client.GetPool(), nullptr) << "cleaned up";
    EXPECT_EQ(m_client.m_nOtherReads, 1) << "the third datagram still reached its reader";
    EXPECT_TRUE(capture.Contains("pReplicator is NULL"));
    EXPECT_EQ(m_client.GetIncomingStream().GetReadableByteCount(), 0u);
  }
}

TEST_F(NoticeFramingTest, AReaderThatLeavesBytesFailsButTheNextDatagramStartsClean) {
  CNotice_TestBytes partial(kTypePartial, {1, 2, 3, 4});
  CNotice_TestText after(m_pPool, 42, "after");
  ASSERT_TRUE(m_server.SendNoticeToRemote(partial));
  ASSERT_TRUE(m_server.SendNoticeToRemote(after));
  ASSERT_GT(m_client.GetIncomingStream().GetReadableByteCount(), 0u);
  LogCapture capture;
  EXPECT_FALSE(m_client.ReadNotice());
  EXPECT_TRUE(capture.Contains("Had 3 bytes left to read from datagram."));
  int nRead = -1;
  ASSERT_TRUE(m_client.ReadAllNotices(nRead));
  EXPECT_EQ(nRead, 1);
  ASSERT_EQ(m_client.m_vecTexts.size(), 1u);
  EXPECT_EQ(m_client.m_vecTexts[0].nNumber, 42);
}

TEST_F(NoticeFramingTest, ABodyAnnouncingMoreThanItHoldsIsRefusedWithoutReadingOn) {
  // A string count far beyond the body: refused before any allocation, and the datagram ends.
  CNotice_TestBytes lying(kTypeText, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'x'});
  CNotice_TestText after(m_pPool, 2, "fine");
  ASSERT_TRUE(m_server.SendNoticeToRemote(lying));
  ASSERT_TRUE(m_server.SendNoticeToRemote(after));
  LogCapture capture;
  int nRead = -1;
  ASSERT_TRUE(m_client.ReadAllNotices(nRead));
  EXPECT_EQ(nRead, 1);
  EXPECT_TRUE(capture.Contains("String of 2147483647 bytes is longer than the 1 bytes left in the stream."));
  ASSERT_EQ(m_client.m_vecTexts.size(), 1u);
  EXPECT_EQ(m_client.m_vecTexts[0].nNumber, 2);
}

}  // namespace
}  // namespace zt::test
