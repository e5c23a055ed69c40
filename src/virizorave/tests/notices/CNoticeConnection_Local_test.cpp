// The ends of an in-process link: linking, breaking, the framing a send leaves in the other end's
// stream, the write limit of that stream, and unlinking while the other end's thread sends.
#include "virizorave/notices/CNoticeConnection_Local.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/LogCapture.h"
#include "virizorave/testing/PoolFixture.h"
#include "virizorave/tests/notices/LocalNoticeTestSupport.h"
#include "virizorave/tests/notices/NoticeTestSupport.h"
#include "ztcommon/ZTClock.h"

namespace zt::test {
namespace {

using Texts = std::vector<std::string>;

// Every byte the stream's reader can see, buffer after buffer.
std::vector<uint8_t> DrainBytes(CDoubleBufferedStream& rStream) {
  std::vector<uint8_t> vec;
  while (std::size_t n = rStream.GetReadableByteCount()) {
    vec.resize(vec.size() + n);
    EXPECT_TRUE(rStream.ReadData(vec.data() + vec.size() - n, n));
  }
  return vec;
}

TEST(LocalNoticeConnectionTest, EndsLinkOnlyWhenBothAreFree) {
  CNoticeConnection_Local a, b, c;
  LogCapture capture;
  EXPECT_FALSE(a.Connect(nullptr));
  EXPECT_FALSE(a.Connect(&a));
  ASSERT_TRUE(a.Connect(&b));
  EXPECT_TRUE(a.IsConnected());
  EXPECT_TRUE(b.IsConnected());
  EXPECT_FALSE(c.Connect(&b));
  EXPECT_FALSE(a.Connect(&c));
  EXPECT_FALSE(c.IsConnected());
  EXPECT_EQ(capture.Texts(), (Texts{"Handed in NULL pRemote", "pRemote != this is false",
                                    "!pRemote->IsConnected() is false", "!IsConnected() is false"}));
  EXPECT_EQ(capture.Records().at(0).strFunction, "CNoticeConnection_Local::Connect");

  capture.Clear();
  EXPECT_TRUE(c.Disconnect()) << "an end that was never linked";
  EXPECT_FALSE(c.IsDisconnected());
  ASSERT_TRUE(b.Disconnect());
  EXPECT_FALSE(a.IsConnected());
  EXPECT_TRUE(a.IsDisconnected());
  EXPECT_TRUE(b.IsDisconnected());
  EXPECT_TRUE(a.Disconnect());
  EXPECT_TRUE(capture.Texts().empty());
  EXPECT_TRUE(c.Connect(&a)) << "a broken-off end links again";
}

// A reader gets what was written before its call; what arrives during it waits for the next call,
// so a peer that answers every notice with another cannot hold the reading thread.
constexpr uint32_t kTypeEcho = 0x7E000013;
CNoticeConnection_Local* g_pEchoSender = nullptr;
int g_nEchoReads = 0;

bool ReadEcho(CNoticeConnection*, CSimpleStream*) {
  ++g_nEchoReads;
  CNotice_TestBytes echo(kTypeEcho, {});
  return g_pEchoSender->SendNoticeToRemote(echo);
}

TEST(LocalNoticeConnectionTest, ReadingAllNoticesTakesWhatWasWrittenBeforeTheCallOnly) {
  static CNoticeTypeRegistration s_regEcho(kTypeEcho, "Echo", &ReadEcho);
  CNoticeConnection_Local sender, reader;
  ASSERT_TRUE(sender.Connect(&reader));
  g_pEchoSender = &sender;
  g_nEchoReads = 0;
  CNotice_TestBytes echo(kTypeEcho, {});
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(sender.SendNoticeToRemote(echo));
  int nRead = 0;
  ASSERT_TRUE(reader.ReadAllNotices(nRead));
  // The three, and at most the echoes that went into the buffer swapped in with them.
  EXPECT_GE(nRead, 3);
  EXPECT_LE(nRead, 5);
  int nNext = 0;
  ASSERT_TRUE(reader.ReadAllNotices(nNext));
  EXPECT_GE(nNext, 1) << "the echoes wait for the next call";
  EXPECT_EQ(g_nEchoReads, nRead + nNext);
  g_pEchoSender = nullptr;
}

// What a send leaves in the other end's "Incoming" stream: one datagram, the 8-byte header
// {type, body size} little-endian, then the body; nothing in the sender's own stream. A broken
// link drops sends, an end never linked refuses them.
TEST(LocalNoticeConnectionTest, ASendFramesOneDatagramIntoTheOtherEndsIncomingStream) {
  CNoticeConnection_Local a, b;
  EXPECT_EQ(b.GetIncomingStream().GetName(), "Incoming");
  EXPECT_EQ(b.GetIncomingStream().GetWriteLimit(), 33554432u);
  ASSERT_TRUE(a.Connect(&b));

  CNotice_TestBytes notice(0x11223344, {0xAA, 0xBB, 0xCC});
  CNotice_TestBytes empty(0x7E000099, {});
  ASSERT_TRUE(a.SendNoticeToRemote(notice));
  ASSERT_TRUE(a.SendNoticeToRemote(empty));
  const std::vector<uint8_t> vecExpected = {0x44, 0x33, 0x22, 0x11, 0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC,
                                            0x99, 0x00, 0x00, 0x7E, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(DrainBytes(b.GetIncomingStream()), vecExpected);
  EXPECT_EQ(a.GetIncomingStream().GetReadableByteCount(), 0u);

  CNotice_TestBytes failing(0x11223344, {1, 2}, /*bFail=*/true);
  LogCapture capture;
  EXPECT_FALSE(a.SendNoticeToRemote(failing));
  EXPECT_TRUE(capture.Contains("Call WriteNoticeToStream(rNotice, m_pRemoteConnection->m_objIncomingStream) failed"));
  EXPECT_EQ(b.GetIncomingStream().GetReadableByteCount(), 0u) << "a failed body leaves nothing";

  CNoticeConnection_Local lonely;
  capture.Clear();
  EXPECT_FALSE(lonely.SendNoticeToRemote(notice));
  EXPECT_EQ(capture.Texts(), Texts{"m_pRemoteConnection is NULL"});

  ASSERT_TRUE(a.Disconnect());
  capture.Clear();
  EXPECT_TRUE(a.SendNoticeToRemote(notice));
  EXPECT_TRUE(b.SendNoticeToRemote(notice));
  EXPECT_EQ(a.GetIncomingStream().GetReadableByteCount() + b.GetIncomingStream().GetReadableByteCount(), 0u);
  EXPECT_TRUE(capture.Texts().empty());
}

// 1 MiB datagrams, header included.
std::vector<uint8_t> OneMebibyteBody() { return std::vector<uint8_t>((1u << 20) - CDoubleBufferedStream::kHeaderSize, 0x5A); }

bool WaitFor(const std::function<bool()>& fnDone) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fnDone()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The client's thread sends 1 MiB notices into the server's end. One datagram sits in the read
// buffer, 32 MiB fill the write buffer, and the next send waits, pausing on the end's clock, until
// the server's thread reads.
TEST(LocalNoticeConnectionThreads, ASenderThatFilled32MiBWaitsUntilTheOtherEndReads) {
  RegisterLocalNoticeTypes();
  ManualClock clock;
  CNoticeConnection_Local serverEnd(clock);
  CNoticeConnection_Local clientEnd;
  ASSERT_TRUE(clientEnd.Connect(&serverEnd));
  auto* pInbox = CNoticeConnectionData::Create<CNCD_LocalInbox>();
  ASSERT_TRUE(serverEnd.AddConnectionData(pInbox));
  constexpr int kSends = 40;
  std::atomic<int> nSent{0};
  std::thread client([&] {
    CNotice_TestBytes notice(kTypeLocalBlob, OneMebibyteBody());
    for (int i = 0; i < kSends; ++i) {
      ASSERT_TRUE(clientEnd.SendNoticeToRemote(notice));
      ++nSent;
    }
  });
  CDoubleBufferedStream& rStream = serverEnd.GetIncomingStream();
  ASSERT_TRUE(WaitFor([&] { return rStream.GetWriteLimitPauseCount() >= 1; }));
  EXPECT_EQ(nSent.load(), 33);
  clock.Advance(CDoubleBufferedStream::kWriteLimitPause);
  ASSERT_TRUE(WaitFor([&] { return rStream.GetWriteLimitPauseCount() >= 2; })) << "time alone does not let it through";
  EXPECT_EQ(nSent.load(), 33);

  int nRead = 0;
  ASSERT_TRUE(serverEnd.ReadAllNotices(nRead));
  EXPECT_GE(nRead, 1);
  clock.Advance(CDoubleBufferedStream::kWriteLimitPause);
  int nTotal = nRead;
  ASSERT_TRUE(WaitFor([&] {
    clock.Advance(CDoubleBufferedStream::kWriteLimitPause);
    EXPECT_TRUE(serverEnd.ReadAllNotices(nRead));
    nTotal += nRead;
    return nTotal == kSends;
  }));
  client.join();
  EXPECT_EQ(pInbox->m_vecBlobSizes, std::vector<std::size_t>(kSends, (1u << 20) - CDoubleBufferedStream::kHeaderSize));
}

// The server's thread breaks the link while the client's thread waits at the server end's write
// limit: the break lets the waiting send through and returns; later sends are dropped.
TEST(LocalNoticeConnectionThreads, BreakingTheLinkReleasesASenderWaitingForTheBreakingThread) {
  RegisterLocalNoticeTypes();
  ManualClock clock;
  CNoticeConnection_Local serverEnd(clock);
  CNoticeConnection_Local clientEnd;
  ASSERT_TRUE(clientEnd.Connect(&serverEnd));
  std::thread client([&] {
    CNotice_TestBytes notice(kTypeLocalBlob, OneMebibyteBody());
    while (!clientEnd.IsDisconnected()) ASSERT_TRUE(clientEnd.SendNoticeToRemote(notice));
    CNotice_TestBytes small(kTypeLocalBlob, {1});
    EXPECT_TRUE(clientEnd.SendNoticeToRemote(small));
  });
  CDoubleBufferedStream& rStream = serverEnd.GetIncomingStream();
  ASSERT_TRUE(WaitFor([&] { return rStream.GetWriteLimitPauseCount() >= 1; }));
  std::atomic<bool> bBroken{false};
  std::thread ticker([&] {
    // The waiting sender looks at the limit again after each pause on its clock.
    while (!bBroken) {
      clock.Advance(CDoubleBufferedStream::kWriteLimitPause);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_TRUE(serverEnd.Disconnect());
  bBroken = true;
  ticker.join();
  client.join();
  EXPECT_EQ(rStream.GetWriteLimit(), CNoticeConnection_Local::kIncomingWriteLimit) << "the limit is back";

  auto* pInbox = CNoticeConnectionData::Create<CNCD_LocalInbox>();
  ASSERT_TRUE(serverEnd.AddConnectionData(pInbox));
  int nRead = 0;
  ASSERT_TRUE(serverEnd.ReadAllNotices(nRead));
  EXPECT_EQ(nRead, 34) << "the waiting send went through, nothing after it";
  EXPECT_EQ(pInbox->m_vecBlobSizes, std::vector<std::size_t>(34, (1u << 20) - CDoubleBufferedStream::kHeaderSize));
}

// The client's thread keeps sending while the server's thread reads a little, then closes, cleans up
// and destroys its end: nothing is written into the end once it is gone.
TEST(LocalNoticeConnectionThreads, AnEndCanGoWhileTheOtherEndsThreadSends) {
  RegisterLocalNoticeTypes();
  for (int nRound = 0; nRound < 20; ++nRound) {
    auto spServerEnd = std::make_unique<CNoticeConnection_Local>();
    CNoticeConnection_Local clientEnd;
    ASSERT_TRUE(clientEnd.Connect(spServerEnd.get()));
    ASSERT_TRUE(spServerEnd->AddConnectionData(CNoticeConnectionData::Create<CNCD_LocalInbox>()));
    std::atomic<int> nSent{0};
    std::thread client([&] {
      CNotice_TestBytes notice(kTypeLocalBlob, {1, 2, 3, 4});
      while (!clientEnd.IsDisconnected()) {
        ASSERT_TRUE(clientEnd.SendNoticeToRemote(notice));
        ++nSent;
      }
      for (int i = 0; i < 100; ++i) ASSERT_TRUE(clientEnd.SendNoticeToRemote(notice));
    });
    int nRead = 0;
    ASSERT_TRUE(WaitFor([&] {
      EXPECT_TRUE(spServerEnd->ReadAllNotices(nRead));
      return nRead > 0;
    }));
    spServerEnd.reset();
    client.join();
    EXPECT_TRUE(clientEnd.IsDisconnected());
    EXPECT_FALSE(clientEnd.IsConnected());
  }
}

}  // namespace
}  // namespace zt::test
