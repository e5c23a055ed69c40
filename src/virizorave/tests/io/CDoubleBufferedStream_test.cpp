// The double-buffered datagram stream: framing, buffer growth, the producer's refusals, the
// consumer's reading rules, the write limit's pauses and one producer and one consumer on real
// threads.
#include "virizorave/io/CDoubleBufferedStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/LogCapture.h"
#include "ztcommon/ZTLogSources.h"

namespace zt::test {
namespace {

using Header = CDoubleBufferedStream::DatagramHeader;
using CBuffer = CDoubleBufferedStream::CBuffer;
constexpr std::size_t MiB = std::size_t{1} << 20;

std::vector<uint8_t> Pattern(std::size_t nSize, uint8_t uSeed) {
  std::vector<uint8_t> vec(nSize);
  for (std::size_t i = 0; i < nSize; ++i) vec[i] = static_cast<uint8_t>(uSeed + i * 7);
  return vec;
}

// Body writers: the bytes of a vector; or some bytes and then a failure.
bool WriteVector(CBuffer* pBuffer, void* pvUserData) {
  const auto* pvec = static_cast<const std::vector<uint8_t>*>(pvUserData);
  return pBuffer->WriteData(pvec->data(), pvec->size());
}
bool WriteThenFail(CBuffer* pBuffer, void* pvUserData) {
  (void)WriteVector(pBuffer, pvUserData);
  return false;
}

bool Write(CDoubleBufferedStream& rStream, uint32_t uiType, std::vector<uint8_t> vecBody) {
  return rStream.WriteDatagram(uiType, &WriteVector, &vecBody);
}

struct Datagram {
  Header objHeader;
  std::vector<uint8_t> vecBody;
};

// Reads one whole datagram; fails the test when it cannot.
Datagram ReadOne(CDoubleBufferedStream& rStream) {
  Datagram d;
  EXPECT_GT(rStream.GetReadableByteCount(), 0u);
  EXPECT_TRUE(rStream.StartReadingDatagram(d.objHeader));
  d.vecBody.resize(d.objHeader.m_uiSize);
  if (!d.vecBody.empty()) EXPECT_TRUE(rStream.ReadDatagramBody(d.vecBody.data(), d.vecBody.size()));
  EXPECT_TRUE(rStream.FinishReadingDatagram());
  return d;
}

std::vector<Datagram> ReadAll(CDoubleBufferedStream& rStream) {
  std::vector<Datagram> vec;
  while (rStream.GetReadableByteCount() > 0) vec.push_back(ReadOne(rStream));
  return vec;
}

TEST(DoubleBufferedStreamTest, DatagramsArriveWholeInOrderBehindTheirHeaders) {
  CDoubleBufferedStream stream(64, 0, "Incoming");
  EXPECT_EQ(stream.GetReadableByteCount(), 0u);
  ASSERT_TRUE(Write(stream, 0x01020304, {0xAA, 0xBB, 0xCC}));
  ASSERT_TRUE(Write(stream, 7, {}));
  ASSERT_TRUE(Write(stream, 9, Pattern(200, 1)));  // beyond the base size: the buffer grows

  // The first datagram went over at once; the others wait in the write buffer until it is read.
  ASSERT_EQ(stream.GetReadableByteCount(), 11u);
  uint8_t ab[11];
  ASSERT_TRUE(stream.PeekData(ab, sizeof(ab)));
  EXPECT_EQ(std::vector<uint8_t>(ab, ab + 11),
            (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01, 0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC}));

  const std::vector<Datagram> vec = ReadAll(stream);
  ASSERT_EQ(vec.size(), 3u);
  EXPECT_EQ(vec[0].objHeader, (Header{0x01020304, 3}));
  EXPECT_EQ(vec[1].objHeader, (Header{7, 0}));
  EXPECT_EQ(vec[2].objHeader, (Header{9, 200}));
  EXPECT_EQ(vec[2].vecBody, Pattern(200, 1));
  EXPECT_EQ(stream.GetReadableByteCount(), 0u);
}

struct GrowthCase {
  const char* szName;
  std::size_t nBase;
  std::size_t nFirst;   // bytes written first
  std::size_t nSecond;  // then appended
  std::size_t nExpectedCapacity;
};

class BufferGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(BufferGrowthTest, GrowsByDoublingBelowFourMiBAndByFourMiBFromThere) {
  const GrowthCase& c = GetParam();
  CBuffer buffer(nullptr);
  ASSERT_TRUE(buffer.Init(c.nBase));
  const std::vector<uint8_t> vecFirst = Pattern(c.nFirst, 3);
  ASSERT_TRUE(buffer.WriteData(vecFirst.data(), vecFirst.size()));
  const std::vector<uint8_t> vecSecond = Pattern(c.nSecond, 5);
  ASSERT_TRUE(buffer.WriteData(vecSecond.data(), vecSecond.size()));
  EXPECT_EQ(buffer.GetCapacity(), c.nExpectedCapacity);

  // The bytes survive the move to the new block.
  std::vector<uint8_t> vecAll(c.nFirst + c.nSecond);
  ASSERT_TRUE(buffer.ReadData(vecAll.data(), vecAll.size()));
  EXPECT_TRUE(std::equal(vecFirst.begin(), vecFirst.end(), vecAll.begin()));
  EXPECT_TRUE(std::equal(vecSecond.begin(), vecSecond.end(), vecAll.begin() + static_cast<std::ptrdiff_t>(c.nFirst)));
  EXPECT_TRUE(buffer.IsEmptyAndReset()) << "reading the last byte resets the buffer";
}

INSTANTIATE_TEST_SUITE_P(Cases, BufferGrowthTest,
                         ::testing::Values(GrowthCase{"full_1MiB_plus_5", MiB, MiB, 5, 2 * MiB},
                                           GrowthCase{"full_4MiB_plus_5", 4 * MiB, 4 * MiB, 5, 8 * MiB},
                                           GrowthCase{"full_8MiB_plus_1", 8 * MiB, 8 * MiB, 1, 12 * MiB},
                                           GrowthCase{"one_append_of_5MiB", MiB, 0, 5 * MiB, 8 * MiB},
                                           GrowthCase{"fits_without_growing", MiB, MiB - 5, 5, MiB}),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST(DoubleBufferedStreamTest, GrowthIsLoggedWithTheStreamsNameAndSizes) {
  CDoubleBufferedStream stream(MiB, 0, "Incoming");
  stream.SetName("From 127.0.0.1:11111");  // as a datagram connection renames it after its peer
  LogCapture capture;
  ASSERT_TRUE(Write(stream, 1, Pattern(3 * MiB, 0)));
  const std::vector<LogRecord> records = capture.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].strSource, "Virizorave");
  EXPECT_EQ(records[0].nLevel, ZT_LOG_INFO);
  EXPECT_TRUE(records[0].strText.starts_with("Resizing buffer 0x")) << records[0].strText;
  EXPECT_TRUE(records[0].strText.ends_with(" ('From 127.0.0.1:11111') from 1 MB to 4 MB")) << records[0].strText;
}

TEST(DoubleBufferedStreamTest, AFailedBodyLeavesTheWriteBufferAsItWas) {
  CDoubleBufferedStream stream(1024, 0, "Outgoing");
  ASSERT_TRUE(Write(stream, 1, {1}));
  ASSERT_TRUE(Write(stream, 2, {2, 2}));  // stays in the write buffer behind the unread first one
  std::vector<uint8_t> vecPartial = Pattern(500, 9);
  LogCapture capture;
  EXPECT_FALSE(stream.WriteDatagram(3, &WriteThenFail, &vecPartial));
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Call pfWriteDatagram(&rWriteBuffer, pvUserData) failed"}));
  EXPECT_FALSE(stream.WriteDatagram(3, nullptr, nullptr));
  ASSERT_TRUE(Write(stream, 4, {4}));

  const std::vector<Datagram> vec = ReadAll(stream);
  ASSERT_EQ(vec.size(), 3u);
  EXPECT_EQ(vec[1].objHeader, (Header{2, 2}));
  EXPECT_EQ(vec[2].objHeader, (Header{4, 1}));
  EXPECT_EQ(vec[2].vecBody, std::vector<uint8_t>{4});
}

TEST(DoubleBufferedStreamTest, PiecewiseDatagramsOfTheWrongSizeAreDiscarded) {
  struct Case {
    std::vector<std::size_t> vecPieces;  // body pieces written after announcing 4 bytes
    const char* szMessage;
  };
  const Case kCases[] = {
      {{5}, "Tried to write 5 bytes to a datagram body, but only expected 4 more."},
      {{3, 2}, "Tried to write 2 bytes to a datagram body, but only expected 1 more."},
      {{3}, "Expected a datagram of size 4 but 3 bytes were written."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.szMessage);
    CDoubleBufferedStream stream(64, 0, "Incoming");
    ASSERT_TRUE(Write(stream, 1, {1}));  // keeps the read buffer busy, so the rest stays written
    ASSERT_TRUE(stream.StartWritingDatagram(Header{2, 4}));
    LogCapture capture;
    bool bAllWritten = true;
    for (std::size_t n : c.vecPieces) {
      const std::vector<uint8_t> vec(n, 0xEE);
      bAllWritten = stream.WriteDatagramBody(vec.data(), vec.size());
      if (!bAllWritten) break;
    }
    if (bAllWritten) EXPECT_FALSE(stream.FinishWritingDatagram());
    EXPECT_TRUE(capture.Contains(c.szMessage));
    // Discarded whole: the stream is between datagrams again and holds only the first one.
    ASSERT_TRUE(Write(stream, 3, {3}));
    const std::vector<Datagram> vec = ReadAll(stream);
    ASSERT_EQ(vec.size(), 2u);
    EXPECT_EQ(vec[1].objHeader, (Header{3, 1}));
  }
}

TEST(DoubleBufferedStreamTest, TheConsumerSeesNothingWhileTheProducerIsInsideADatagram) {
  CDoubleBufferedStream stream(64, 0, "Incoming");
  ASSERT_TRUE(Write(stream, 1, {1}));
  ASSERT_TRUE(Write(stream, 2, {2}));  // complete, but behind the unread first one
  ASSERT_TRUE(stream.StartWritingDatagram(Header{3, 2}));
  ASSERT_TRUE(stream.WriteDatagramBody("x", 1));

  EXPECT_EQ(ReadOne(stream).objHeader.m_uiType, 1u);
  EXPECT_EQ(stream.GetReadableByteCount(), 0u) << "no swap in the middle of a datagram";
  ASSERT_TRUE(stream.WriteDatagramBody("y", 1));
  ASSERT_TRUE(stream.FinishWritingDatagram());
  EXPECT_EQ(stream.GetReadableByteCount(), 2 * 9u + 1);
  const std::vector<Datagram> vec = ReadAll(stream);
  ASSERT_EQ(vec.size(), 2u);
  EXPECT_EQ(vec[1].vecBody, (std::vector<uint8_t>{'x', 'y'}));
}

TEST(DoubleBufferedStreamTest, ACancelledStartLeavesTheDatagramToBeStartedAgain) {
  CDoubleBufferedStream stream(64, 0, "Incoming");
  ASSERT_TRUE(Write(stream, 5, {7, 8}));
  ASSERT_GT(stream.GetReadableByteCount(), 0u);
  Header first, second;
  ASSERT_TRUE(stream.StartReadingDatagram(first));
  ASSERT_TRUE(stream.CancelReadingDatagram());
  ASSERT_TRUE(stream.StartReadingDatagram(second));
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, (Header{5, 2}));
}

TEST(DoubleBufferedStreamTest, FinishingEarlySkipsTheRestAndStopsAtTheNextDatagram) {
  CDoubleBufferedStream stream(64, 0, "Incoming");
  ASSERT_TRUE(Write(stream, 1, Pattern(3000, 1)));
  ASSERT_TRUE(Write(stream, 2, Pattern(10, 2)));
  ASSERT_GT(stream.GetReadableByteCount(), 0u);
  Header header;
  ASSERT_TRUE(stream.StartReadingDatagram(header));
  std::vector<uint8_t> vec(1000);
  ASSERT_TRUE(stream.ReadDatagramBody(vec.data(), vec.size()));
  LogCapture capture;
  EXPECT_FALSE(stream.FinishReadingDatagram());
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Had 2000 bytes left to read from datagram."});

  const Datagram next = ReadOne(stream);
  EXPECT_EQ(next.objHeader, (Header{2, 10}));
  EXPECT_EQ(next.vecBody, Pattern(10, 2));
}

TEST(DoubleBufferedStreamTest, ReadingPastTheBodyFailsEveryLaterReadOfThatDatagram) {
  CDoubleBufferedStream stream(64, 0, "Incoming");
  ASSERT_TRUE(Write(stream, 1, Pattern(4, 1)));
  ASSERT_TRUE(Write(stream, 2, Pattern(4, 2)));
  ASSERT_GT(stream.GetReadableByteCount(), 0u);
  Header header;
  ASSERT_TRUE(stream.StartReadingDatagram(header));
  uint8_t ab[5];
  LogCapture capture;
  EXPECT_FALSE(stream.ReadDatagramBody(ab, 5));
  EXPECT_FALSE(stream.ReadDatagramBody(ab, 1));
  EXPECT_FALSE(stream.FinishReadingDatagram());
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{
                "Tried to read 5 bytes of data when there were only 4 bytes remaining in the current datagram.",
                "Tried to read 1 more bytes after overflowing a read datagram.",
                "Too much data was read for datagram."}));
  EXPECT_EQ(ReadOne(stream).vecBody, Pattern(4, 2)) << "the unread body was still skipped";
}

TEST(DoubleBufferedStreamTest, ReadingOutOfTurnIsRefused) {
  CDoubleBufferedStream stream(64, 0, "Incoming");
  uint8_t ab[4];
  Header header;
  LogCapture capture;
  EXPECT_FALSE(stream.ReadDatagramBody(ab, 4));
  EXPECT_FALSE(stream.FinishReadingDatagram());
  EXPECT_FALSE(stream.CancelReadingDatagram());
  EXPECT_FALSE(stream.StartReadingDatagram(header)) << "nothing written yet";
  ASSERT_TRUE(Write(stream, 1, Pattern(8, 1)));
  ASSERT_GT(stream.GetReadableByteCount(), 0u);
  ASSERT_TRUE(stream.StartReadingDatagram(header));
  EXPECT_FALSE(stream.StartReadingDatagram(header));
  ASSERT_TRUE(stream.ReadDatagramBody(ab, 4));
  EXPECT_FALSE(stream.CancelReadingDatagram());
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{
                "Tried to read 4 bytes of a datagram body without starting to read a datagram.",
                "Was not in the middle of reading a datagram.",
                "Tried to cancel reading a datagram while in an invalid state.",
                "Tried to peek more data from read buffer than was in the complete datagrams written.",
                "Call PeekData((unsigned char*) &rHeader, sizeof(DatagramHeader)) failed",
                "Already in the middle of reading a datagram.",
                "Tried to cancel reading a datagram after reading some of the body.  This is not possible."}));
}

TEST(DoubleBufferedStreamTest, AtTheWriteLimitTheWriterPausesOnItsClockUntilTheConsumerSwaps) {
  zt::ManualClock clock;
  CDoubleBufferedStream stream(64, 100, "Outgoing", clock);
  ASSERT_TRUE(Write(stream, 1, Pattern(200, 1)));  // goes over to the read buffer at once
  ASSERT_TRUE(Write(stream, 2, Pattern(200, 2)));  // fills the write buffer past the limit

  std::atomic<bool> bWritten{false};
  std::thread writer([&] {
    EXPECT_TRUE(Write(stream, 3, Pattern(10, 3)));
    bWritten = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (stream.GetWriteLimitPauseCount() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  ASSERT_EQ(stream.GetWriteLimitPauseCount(), 1u);

  EXPECT_EQ(ReadOne(stream).objHeader.m_uiType, 1u);
  EXPECT_GT(stream.GetReadableByteCount(), 0u) << "the consumer swaps while the writer pauses";
  clock.Advance(std::chrono::milliseconds(99));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(bWritten) << "a pause lasts 100 ms of the stream's clock";
  clock.Advance(std::chrono::milliseconds(1));
  writer.join();
  EXPECT_TRUE(bWritten);
  EXPECT_EQ(stream.GetWriteLimitPauseCount(), 1u);

  const std::vector<Datagram> vec = ReadAll(stream);
  ASSERT_EQ(vec.size(), 2u);
  EXPECT_EQ(vec[0].objHeader.m_uiType, 2u);
  EXPECT_EQ(vec[1].vecBody, Pattern(10, 3));
}

TEST(DoubleBufferedStreamThreads, AProducerAndAConsumerPassEveryDatagramIntact) {
  CDoubleBufferedStream stream(256, 0, "Incoming");
  constexpr uint32_t kCount = 3000;
  auto SizeOf = [](uint32_t i) -> std::size_t { return (i * 37) % 700; };
  std::thread producer([&] {
    for (uint32_t i = 0; i < kCount; ++i) {
      if (i % 2) {
        ASSERT_TRUE(Write(stream, i, Pattern(SizeOf(i), static_cast<uint8_t>(i))));
      } else {
        const std::vector<uint8_t> vec = Pattern(SizeOf(i), static_cast<uint8_t>(i));
        ASSERT_TRUE(stream.StartWritingDatagram(Header{i, static_cast<uint32_t>(vec.size())}));
        if (!vec.empty()) ASSERT_TRUE(stream.WriteDatagramBody(vec.data(), vec.size()));
        ASSERT_TRUE(stream.FinishWritingDatagram());
      }
    }
  });
  uint32_t uiNext = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (uiNext < kCount && std::chrono::steady_clock::now() < deadline) {
    if (stream.GetReadableByteCount() == 0) {
      std::this_thread::yield();
      continue;
    }
    const Datagram d = ReadOne(stream);
    ASSERT_EQ(d.objHeader.m_uiType, uiNext);
    ASSERT_EQ(d.vecBody, Pattern(SizeOf(uiNext), static_cast<uint8_t>(uiNext)));
    ++uiNext;
  }
  producer.join();
  EXPECT_EQ(uiNext, kCount);
  EXPECT_EQ(stream.GetReadableByteCount(), 0u);
}

}  // namespace
}  // namespace zt::test
